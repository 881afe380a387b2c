#pragma once
// Finding a text in the trace as the operator reads it (control characters as "<SOH>", ...):
// every match in a line, the count over the whole trace and the next or previous match with
// wrap. Counting stops at FindLimit matches, so a text that matches every character of a full
// trace is answered as quickly as a rare one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvane {

inline constexpr std::size_t FindLimit = 10000;

struct FindOptions {
  bool MatchCase = false;
  bool WholeWord = false;
};

// A match: the line (a position in the lines searched) and the bytes of the line's shown
// form it covers.
struct TraceMatch {
  std::size_t Line = 0;
  std::size_t Start = 0;
  std::size_t Length = 0;
  auto operator<=>(const TraceMatch&) const = default;
};

// The shown form of a trace line: the log's form without its time.
std::string ShownTraceLine(std::string_view line);
// Whether a line is shown as it is: printable ASCII without "<", as most trace lines are.
bool ShownAsItIs(std::string_view line);

class TraceFinder {
 public:
  TraceFinder(std::string_view text, FindOptions options);

  bool Empty() const { return needle_.empty(); }
  // The matches in one shown line, left to right, not overlapping.
  std::vector<std::pair<std::size_t, std::size_t>> InLine(std::string_view shown) const;

 private:
  std::string needle_;
  FindOptions options_;
};

// The lines as the finder sees them: `count` lines, each asked for by position (already in
// its shown form).
using LineSource = std::function<std::string(std::size_t index)>;

struct FindResult {
  // The first matches in order, at most FindLimit.
  std::vector<TraceMatch> Matches;
  // More matches than FindLimit exist.
  bool Over = false;
};

FindResult FindAll(const TraceFinder& finder, std::size_t count, const LineSource& line);

// The match after (or before) `from`, wrapping round the trace; none when nothing matches.
// With no `from`, the first (or last) match of the trace.
std::optional<TraceMatch> FindNext(const TraceFinder& finder, std::size_t count,
                                   const LineSource& line, const std::optional<TraceMatch>& from,
                                   bool forward);

// The count shown in the find bar, from the active language's "%1 of %2" and "over %1":
// "12 of 340", "12 of over 10,000", "over 10,000" for a match past the limit, "0 of 0".
std::string MatchCountText(const FindResult& result, const std::optional<TraceMatch>& current,
                           std::string_view of, std::string_view over);
}  // namespace telvane
