#pragma once
// What a trace line is, read from its text alone, so the trace can be filtered without the
// engine's help: who wrote it (the program sending a frame, a unit replying, the program
// itself), the judge it concerns and whether it tells of a problem on the line.
//   "==> J3  Loop 12"            sent, judge 3
//   "<==== J3 ACK"               received, judge 3
//   "==> <SOH>0303$ST...<EOT>K"  sent, judge 3 (the unit address in the frame)
//   "Port not open: 2 more frames not sent"   the program's own, a problem
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace telvane {

enum class TraceSource { Sent, Received, Program };

struct TraceLineKind {
  TraceSource Source = TraceSource::Program;
  // The judge the line concerns (1 to 255), 0 when it names none.
  int Unit = 0;
  bool Problem = false;
};

TraceLineKind KindOfTraceLine(std::string_view line);
// A line and the frame it stands for (its bytes on the wire; empty for the program's own
// lines): the frame's unit address and check character count too.
TraceLineKind KindOfTraceLine(std::string_view line, std::string_view frame);

// Which lines the trace shows. The sources checked are shown together (none checked: all of
// them); a judge and "only problems" narrow that further.
struct TraceFilter {
  bool Sent = false;
  bool Received = false;
  bool Program = false;
  int Unit = 0;
  bool ProblemsOnly = false;

  bool Active() const { return Sent || Received || Program || Unit != 0 || ProblemsOnly; }
  bool Shows(const TraceLineKind& kind) const;
  bool Shows(std::string_view line, std::string_view frame = {}) const {
    return Shows(KindOfTraceLine(line, frame));
  }
  bool operator==(const TraceFilter&) const = default;
};

// The positions of the lines `filter` shows, in order; `frames` (index for index) are the
// frames the lines stand for.
std::vector<std::size_t> ShownLines(const std::deque<std::string>& lines,
                                    const std::deque<std::string>& frames,
                                    const TraceFilter& filter);

}  // namespace telvane
