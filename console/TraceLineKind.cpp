#include "console/TraceLineKind.h"

#include <array>
#include <cctype>

#include "common/Text.h"
#include "link/Frame.h"

namespace telvane {

namespace {

constexpr std::string_view SentMark = "==> ";
constexpr std::string_view ReceivedMark = "<==== ";

// The program's own lines that tell of something gone wrong on the line or in the program:
// its error lines start with "*** ", the rest name what happened.
constexpr std::array<std::string_view, 10> ProblemWords = {
    "not sent",  " lost", "lost ",       " late",   "timeout",
    "timed out", "noise", "wrong check", "dropped", "Failed"};

bool IsProblemText(std::string_view line) {
  if (line.starts_with("*** ")) return true;
  for (std::string_view word : ProblemWords)
    if (line.find(word) != std::string_view::npos) return true;
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the start of `text`, if it is one from 1 to 255.
int NumberAt(std::string_view text) {
  int number = 0;
  std::size_t i = 0;
  for (; i < text.size() && i < 3 && IsDigit(text[i]); ++i) number = number * 10 + (text[i] - '0');
  if (i == 0 || (i < text.size() && IsDigit(text[i]))) return 0;
  return number <= 255 ? number : 0;
}

// A frame carried whole in the line: the unit address is characters 2 and 3 after its SOH.
int FrameUnit(std::string_view frame) {
  if (frame.size() < 3) return 0;
  const auto unit = ParseHex(frame.substr(1, 2));
  return unit ? *unit : 0;
}

// The judge named in words the program uses: "J3", "J:3", "Hello 3", "MTE 3", "Judge: 3",
// "judge 3", "unit 3". A word must start where the name does, so "LOOP 3" is no judge.
int NamedUnit(std::string_view line) {
  static constexpr std::array<std::string_view, 9> Names = {
      "J:", "J", "Hello ", "MTE ", "Judge: ", "Judge ", "judge ", "unit ", "Unit "};
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (at > 0 && std::isalnum(static_cast<unsigned char>(line[at - 1]))) continue;
    for (std::string_view name : Names) {
      if (!line.substr(at).starts_with(name)) continue;
      if (const int unit = NumberAt(line.substr(at + name.size()))) return unit;
    }
  }
  return 0;
}

// A frame whose check character is not the XOR of the bytes before it.
bool CheckWrong(std::string_view bytes) {
  const auto eot = bytes.find(EOT);
  if (eot == std::string_view::npos || eot + 1 >= bytes.size()) return true;
  return static_cast<std::uint8_t>(bytes[eot + 1]) != GetCRC(bytes.substr(0, eot + 1));
}

// A frame carried whole in the line, as UTF-8.
bool FrameCheckWrong(std::string_view frame) { return CheckWrong(Utf8ToLatin1(frame)); }

}  // namespace

TraceLineKind KindOfTraceLine(std::string_view line) {
  TraceLineKind kind;
  std::string_view rest = line;
  if (line.starts_with(SentMark)) {
    kind.Source = TraceSource::Sent;
    rest = line.substr(SentMark.size());
  } else if (line.starts_with(ReceivedMark)) {
    kind.Source = TraceSource::Received;
    rest = line.substr(ReceivedMark.size());
  }
  if (kind.Source != TraceSource::Program && rest.starts_with(SOH)) {
    kind.Unit = FrameUnit(rest);
    kind.Problem = FrameCheckWrong(rest);
    return kind;
  }
  kind.Unit = NamedUnit(rest);
  kind.Problem = kind.Source == TraceSource::Program && IsProblemText(line);
  return kind;
}

TraceLineKind KindOfTraceLine(std::string_view line, std::string_view frame) {
  TraceLineKind kind = KindOfTraceLine(line);
  if (frame.empty()) return kind;
  if (kind.Unit == 0) kind.Unit = FrameUnit(frame);
  kind.Problem = kind.Problem || CheckWrong(frame);
  return kind;
}

bool TraceFilter::Shows(const TraceLineKind& kind) const {
  const bool anySource = Sent || Received || Program;
  if (anySource) {
    const bool source = (Sent && kind.Source == TraceSource::Sent) ||
                        (Received && kind.Source == TraceSource::Received) ||
                        (Program && kind.Source == TraceSource::Program);
    if (!source) return false;
  }
  if (Unit != 0 && kind.Unit != Unit) return false;
  return !ProblemsOnly || kind.Problem;
}

std::vector<std::size_t> ShownLines(const std::deque<std::string>& lines,
                                    const std::deque<std::string>& frames,
                                    const TraceFilter& filter) {
  static const std::string none;
  std::vector<std::size_t> shown;
  shown.reserve(filter.Active() ? lines.size() / 4 : lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!filter.Active() || filter.Shows(lines[i], i < frames.size() ? frames[i] : none))
      shown.push_back(i);
  return shown;
}

}  // namespace telvane
