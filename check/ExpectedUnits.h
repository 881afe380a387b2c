#pragma once
// The units an operator expects on the line: a count ("11": judges 1 to 11) or a list of
// judge numbers ("1,2,4"). Kept as the operator typed it in the settings file; read into the
// judge numbers wherever it is used, so a hand-edited file is checked like the dialog is.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/Translator.h"

namespace telvane {

// Why a text names no expected units: which part of it is wrong and how.
struct ExpectedUnitsError {
  enum class Kind {
    Empty,        // nothing but blanks and commas
    NotANumber,   // "x", "1.5", "-"
    OutOfRange,   // a judge number or count outside 1 to 11
    Repeated,     // the same judge twice
  };
  Kind What = Kind::Empty;
  std::string Part;  // the offending part as typed, blanks trimmed

  bool operator==(const ExpectedUnitsError&) const = default;
};

// The judge numbers in ascending order, or what is wrong. A number without a comma is a count;
// numbers separated by commas are judge numbers ("9," is judge 9 alone).
std::variant<std::vector<int>, ExpectedUnitsError> ParseExpectedUnits(std::string_view text);

// The message for the dialog and the command line, naming the wrong part.
std::string ExpectedUnitsMessage(const ExpectedUnitsError& error, const Translator& translator);

}  // namespace telvane
