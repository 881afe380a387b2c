#pragma once
// An indexed list of 8-bit strings. Sorted lists keep ascending order compared without
// regard to ASCII letter case and ignore an entry equal (ignoring case) to one present;
// unsorted lists keep insertion order and accept duplicates. A list may have a limit: an
// entry past it is refused and counted, and the owner hears of it once each time the list
// fills up. Taking the front costs the same however long the list is.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace telvane {

class StringList {
 public:
  static constexpr std::size_t NoLimit = std::numeric_limits<std::size_t>::max();
  using FullHandler = std::function<void(const std::string& refused)>;

  explicit StringList(bool sorted = false, std::size_t limit = NoLimit)
      : sorted_(sorted), limit_(limit) {}

  // Runs at the first entry refused, and again only after the list has drained to half its
  // limit: one report for a flood, not one per entry.
  void SetOnFull(FullHandler handler) { onFull_ = std::move(handler); }

  // Sorted: inserts in order, or leaves the list unchanged for a duplicate. Unsorted: appends.
  // False when the list is full and the entry was refused.
  bool Add(std::string entry);
  std::string TakeFront();
  void Delete(std::size_t index);
  // Deletes every entry that begins with `prefix`.
  void DeleteWithPrefix(std::string_view prefix);
  void Clear();

  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  std::size_t Limit() const { return limit_; }
  // Entries refused for the limit since the list was made.
  std::uint64_t Refused() const { return refused_; }
  const std::string& operator[](std::size_t index) const { return entries_.at(index); }
  // The entries in order, as a copy.
  std::vector<std::string> Entries() const { return {entries_.begin(), entries_.end()}; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  bool Refuse(const std::string& entry);
  void Drained();

  bool sorted_;
  std::size_t limit_;
  std::deque<std::string> entries_;
  bool full_ = false;
  std::uint64_t refused_ = 0;
  FullHandler onFull_;
};

// ASCII case-insensitive three-way comparison of bytes (bytes above 127 compare unsigned).
int CompareText(std::string_view a, std::string_view b);

}  // namespace telvane
