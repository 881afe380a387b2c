#include "console/TraceFind.h"

#include <algorithm>

#include "common/Text.h"
#include "record/LogFormat.h"

namespace telvane {

namespace {

// Folding for a search that ignores case: ASCII and the Latin-1 letters (two-byte UTF-8
// "C3 80" to "C3 9E", except the multiplication sign), each to its small letter in place so
// positions stay the same.
void Fold(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      text[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < text.size()) {
      auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) text[i + 1] = static_cast<char>(next + 32);
      ++i;
    }
  }
}

// Letters, digits, "_" and every non-ASCII byte belong to a word.
bool WordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
         u == '_';
}

// `pattern` with "%1" and "%2" replaced.
std::string Fill(std::string_view pattern, std::string_view first, std::string_view second) {
  return Filled(Filled(std::string(pattern), "%1", first), "%2", second);
}

// 10000 as "10,000".
std::string GroupedNumber(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

bool ShownAsItIs(std::string_view line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return c >= 32 && c < 127 && c != '<'; });
}

std::string ShownTraceLine(std::string_view line) {
  return ShownAsItIs(line) ? std::string(line) : Readable(line);
}

TraceFinder::TraceFinder(std::string_view text, FindOptions options)
    : needle_(text), options_(options) {
  if (!options_.MatchCase) Fold(needle_);
}

std::vector<std::pair<std::size_t, std::size_t>> TraceFinder::InLine(std::string_view shown) const {
  std::vector<std::pair<std::size_t, std::size_t>> found;
  if (needle_.empty() || shown.size() < needle_.size()) return found;
  std::string folded;
  if (!options_.MatchCase) {
    folded.assign(shown);
    Fold(folded);
    shown = folded;
  }
  for (std::size_t at = shown.find(needle_); at != std::string_view::npos;
       at = shown.find(needle_, at + 1)) {
    const std::size_t end = at + needle_.size();
    if (options_.WholeWord &&
        ((at > 0 && WordByte(shown[at - 1])) || (end < shown.size() && WordByte(shown[end]))))
      continue;
    // A match may not start inside a UTF-8 character.
    if ((static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80) continue;
    found.emplace_back(at, needle_.size());
    at = end - 1;
  }
  return found;
}

FindResult FindAll(const TraceFinder& finder, std::size_t count, const LineSource& line) {
  FindResult result;
  if (finder.Empty()) return result;
  for (std::size_t i = 0; i < count; ++i) {
    for (const auto& [start, length] : finder.InLine(line(i))) {
      if (result.Matches.size() == FindLimit) {
        result.Over = true;
        return result;
      }
      result.Matches.push_back({i, start, length});
    }
  }
  return result;
}

std::optional<TraceMatch> FindNext(const TraceFinder& finder, std::size_t count,
                                   const LineSource& line, const std::optional<TraceMatch>& from,
                                   bool forward) {
  if (finder.Empty() || count == 0) return std::nullopt;
  // Without a match to start from, the round starts just before the first line (or after the
  // last); with one, at its line, which is visited again at the end of the round for the
  // matches on the other side of it.
  const std::size_t first = from ? std::min(from->Line, count - 1) : (forward ? 0 : count - 1);
  const std::size_t steps = from ? count + 1 : count;
  for (std::size_t step = 0; step < steps; ++step) {
    const std::size_t i = forward ? (first + step) % count : (first + count - step % count) % count;
    auto matches = finder.InLine(line(i));
    if (!forward) std::reverse(matches.begin(), matches.end());
    for (const auto& [start, length] : matches) {
      if (from && step == 0 && (forward ? start <= from->Start : start >= from->Start)) continue;
      return TraceMatch{i, start, length};
    }
  }
  return std::nullopt;
}

std::string MatchCountText(const FindResult& result, const std::optional<TraceMatch>& current,
                           std::string_view of, std::string_view over) {
  const std::string total =
      result.Over ? Fill(over, GroupedNumber(FindLimit), {}) : GroupedNumber(result.Matches.size());
  if (!current) return Fill(of, "0", total);
  const auto at = std::lower_bound(result.Matches.begin(), result.Matches.end(), *current);
  if (at == result.Matches.end() || *at != *current) return total;
  return Fill(of, GroupedNumber(static_cast<std::size_t>(at - result.Matches.begin()) + 1), total);
}

}  // namespace telvane
