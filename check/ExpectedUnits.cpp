#include "check/ExpectedUnits.h"

#include <algorithm>

#include "common/Text.h"
#include "link/Frame.h"

namespace telvane {

namespace {

std::vector<std::string> Parts(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    parts.push_back(Trim(text.substr(from, comma == std::string_view::npos ? comma : comma - from)));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return parts;
}

// A part of at most two digits: a longer one is out of range whatever it says, and is never
// read into an int that could overflow.
std::optional<int> Number(const std::string& part) {
  if (!AllDigits(part)) return std::nullopt;
  if (part.size() > 2) return MaxUnits + 1;
  return ParseInt(part);
}

}  // namespace

std::variant<std::vector<int>, ExpectedUnitsError> ParseExpectedUnits(std::string_view text) {
  using Kind = ExpectedUnitsError::Kind;
  std::vector<std::string> parts = Parts(text);
  std::erase_if(parts, [](const std::string& part) { return part.empty(); });
  if (parts.empty()) return ExpectedUnitsError{Kind::Empty, Trim(text)};
  std::vector<int> judges;
  for (const std::string& part : parts) {
    const auto number = Number(part);
    if (!number) return ExpectedUnitsError{Kind::NotANumber, part};
    if (*number < 1 || *number > MaxUnits) return ExpectedUnitsError{Kind::OutOfRange, part};
    if (std::find(judges.begin(), judges.end(), *number) != judges.end())
      return ExpectedUnitsError{Kind::Repeated, part};
    judges.push_back(*number);
  }
  if (text.find(',') == std::string_view::npos) {
    const int count = judges.front();
    judges.clear();
    for (int n = 1; n <= count; ++n) judges.push_back(n);
  }
  std::sort(judges.begin(), judges.end());
  return judges;
}

std::string ExpectedUnitsMessage(const ExpectedUnitsError& error, const Translator& translator) {
  const char* key = "Check.ExpectEmpty";
  switch (error.What) {
    case ExpectedUnitsError::Kind::Empty: break;
    case ExpectedUnitsError::Kind::NotANumber: key = "Check.ExpectNotANumber"; break;
    case ExpectedUnitsError::Kind::OutOfRange: key = "Check.ExpectOutOfRange"; break;
    case ExpectedUnitsError::Kind::Repeated: key = "Check.ExpectRepeated"; break;
  }
  return Filled(translator.Text(key), "{p}", error.Part);
}

}  // namespace telvane
