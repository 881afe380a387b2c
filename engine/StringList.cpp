/*
 * Keeps the engine's lists, bounded and optionally sorted. A sorted list inserts each entry at its
 * place under the case-blind CompareText and ignores one equal to an entry already there; an
 * unsorted list appends. An entry beyond the limit is refused and counted. The full callback fires
 * once, and again only after removals have brought the list down to half its limit.
 */
#include "engine/StringList.h"

#include <algorithm>
#include <stdexcept>

namespace telvane {

namespace {
// Folds only ASCII a to z, so other bytes, Latin-1 letters among them, compare as they are.
unsigned char Fold(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}
}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one string is a prefix of the other, the shorter sorts first: "AB" against "abc" gives
  // -1.
  return a.size() < b.size() ? -1 : 1;
}

bool StringList::Add(std::string entry) {
  if (!sorted_) {
    if (entries_.size() >= limit_) return Refuse(entry);
    entries_.push_back(std::move(entry));
    return true;
  }
  auto pos = std::lower_bound(entries_.begin(), entries_.end(), entry,
                              [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  // A duplicate returns true even at the limit, since nothing new would be stored.
  if (pos != entries_.end() && CompareText(*pos, entry) == 0) return true;
  if (entries_.size() >= limit_) return Refuse(entry);
  entries_.insert(pos, std::move(entry));
  return true;
}

bool StringList::Refuse(const std::string& entry) {
  ++refused_;
  if (!full_) {
    full_ = true;
    if (onFull_) onFull_(entry);
  }
  return false;
}

void StringList::Drained() {
  // Integer half: with a limit of 30 the callback re-arms once 15 or fewer entries remain.
  if (full_ && entries_.size() <= limit_ / 2) full_ = false;
}

std::string StringList::TakeFront() {
  if (entries_.empty()) throw std::logic_error("TakeFront on an empty list");
  std::string front = std::move(entries_.front());
  entries_.pop_front();
  Drained();
  return front;
}

void StringList::Delete(std::size_t index) {
  if (index >= entries_.size()) throw std::out_of_range("StringList::Delete index out of range");
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  Drained();
}

void StringList::DeleteWithPrefix(std::string_view prefix) {
  std::erase_if(entries_, [prefix](const std::string& entry) { return entry.starts_with(prefix); });
  Drained();
}

void StringList::Clear() {
  entries_.clear();
  Drained();
}

}  // namespace telvane
