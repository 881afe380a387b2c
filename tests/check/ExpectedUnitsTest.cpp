// The expected units as the operator types them: a count or judge numbers, and every wrong
// text refused with the part that is wrong.
#include <gtest/gtest.h>

#include "check/ExpectedUnits.h"
#include "console/ReadinessTexts.h"

namespace telvane {
namespace {

// The shortest text that reads back as `judges`: "11" for judges 1 to 11, "9," for judge 9
// alone, else "1,2,4"; the parser must read each back.
std::string ExpectedUnitsText(const std::vector<int>& judges) {
  bool counted = !judges.empty();
  for (std::size_t i = 0; i < judges.size(); ++i) counted = counted && judges[i] == static_cast<int>(i + 1);
  if (counted) return std::to_string(judges.size());
  std::string text;
  for (int judge : judges) text += (text.empty() ? "" : ",") + std::to_string(judge);
  // One judge alone would read back as a count: a trailing comma keeps it a list.
  if (judges.size() == 1) text += ",";
  return text;
}

TEST(ExpectedUnitsTest, ACountOrAListGivesTheJudgesAndReadsBackFromItsText) {
  struct Case {
    const char* text;
    std::vector<int> judges;
    const char* shortest;
  };
  for (const Case& c : {Case{"11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "11"},
                        Case{" 3 ", {1, 2, 3}, "3"},
                        Case{"1", {1}, "1"},
                        Case{"4, 1,2", {1, 2, 4}, "1,2,4"},
                        Case{"9,", {9}, "9,"},
                        Case{"01,02", {1, 2}, "2"},
                        Case{"1,,3", {1, 3}, "1,3"}}) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseExpectedUnits(c.text);
    ASSERT_TRUE(std::holds_alternative<std::vector<int>>(parsed));
    EXPECT_EQ(std::get<std::vector<int>>(parsed), c.judges);
    EXPECT_EQ(ExpectedUnitsText(c.judges), c.shortest);
    EXPECT_EQ(std::get<std::vector<int>>(ParseExpectedUnits(c.shortest)), c.judges);
  }
}

TEST(ExpectedUnitsTest, AWrongTextIsRefusedNamingTheWrongPart) {
  using Kind = ExpectedUnitsError::Kind;
  struct Case {
    const char* text;
    ExpectedUnitsError error;
    const char* message;
  };
  for (const Case& c : {
           Case{"0", {Kind::OutOfRange, "0"}, "Expected units: '0' is not from 1 to 11"},
           Case{"12", {Kind::OutOfRange, "12"}, "Expected units: '12' is not from 1 to 11"},
           Case{"1,2,99999999999", {Kind::OutOfRange, "99999999999"}, nullptr},
           Case{"1, x ,3", {Kind::NotANumber, "x"}, "Expected units: 'x' is not a number"},
           Case{"1.5", {Kind::NotANumber, "1.5"}, nullptr},
           Case{"-2", {Kind::NotANumber, "-2"}, nullptr},
           Case{"2,4,2", {Kind::Repeated, "2"}, "Expected units: judge 2 is given twice"},
           Case{" , ", {Kind::Empty, ","}, nullptr},
           Case{"", {Kind::Empty, ""}, nullptr},
       }) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseExpectedUnits(c.text);
    ASSERT_TRUE(std::holds_alternative<ExpectedUnitsError>(parsed));
    EXPECT_EQ(std::get<ExpectedUnitsError>(parsed), c.error);
    if (!c.message) continue;
    Translator words;
    LoadReadinessTexts(words);
    EXPECT_EQ(ExpectedUnitsMessage(c.error, words), c.message);
  }
}

}  // namespace
}  // namespace telvane
