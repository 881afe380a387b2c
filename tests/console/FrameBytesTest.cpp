// A frame byte by byte: the fields of each frame the program sends and each reply it reads,
// named where the program reads them, and every damaged field marked without losing a byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Text.h"
#include "console/FrameBytes.h"
#include "link/Frame.h"

namespace telvane::testing {
namespace {

// Appends EOT and then one check character, which GetCRC computes over every byte so far, SOH and
// EOT included. The test frames therefore end the way well-formed frames do, and changing any byte
// afterwards leaves the check wrong.
std::string Finish(std::string frame) {
  frame += EOT;
  frame += static_cast<char>(GetCRC(frame));
  return frame;
}

// "name=bytes" for each field, "!" after a wrong one.
std::string Layout(const FrameBytes& frame) {
  // Fields are joined by single spaces. Each shows the bytes at [Start, Start + Count) through
  // ReadableFrameBytes, plus "!" when Wrong. A field that is absent has Count 0 and shows as
  // "name=", so a missing EOT reads "EOT=!".
  std::string text;
  for (const FrameField& f : frame.Fields) {
    if (!text.empty()) text += ' ';
    text +=
        f.Name + "=" + ReadableFrameBytes(frame.Bytes.substr(f.Start, f.Count)) + (f.Wrong ? "!" : "");
  }
  return text;
}

// Each well-formed kind must split into exactly the named fields and have a matching check
// character. A set-address frame built with no payload has neither a length nor an STX field in
// its layout.
TEST(FrameBytesTest, EveryReplyKindAndSentFrameHasItsFieldsNamed) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string layout;
  };
  const std::vector<Case> cases = {
      {"acknowledgement",
       Finish("\x01"
              "0303$AY"),
       "SOH=<SOH> address=0303 kind=$ code=AY EOT=<EOT> check character=9"},
      {"alive",
       Finish("\x01"
              "0505$AL"),
       "SOH=<SOH> address=0505 kind=$ code=AL EOT=<EOT> check character=,"},
      {"configuration",
       Finish("\x01"
              "0303$CF00080/A1B2"),
       "SOH=<SOH> address=0303 kind=$ code=CF data=000 battery=80 data=/ serial code=A1B2 "
       "EOT=<EOT> "
       "check character=3"},
      {"serial code",
       Finish("\x01"
              "0000$MC00A1B2"),
       "SOH=<SOH> address=0000 kind=$ code=MC data=00 serial code=A1B2 EOT=<EOT> check "
       "character=/"},
      {"award",
       Finish("\x01"
              "0707$4H006\x02"
              "  7.5 "),
       "SOH=<SOH> address=0707 kind=$ code=4H length=006 STX=<STX> award=  7.5  EOT=<EOT> check "
       "character=e"},
      {"a frame the program builds", BuildFrame("0303", '$', "ST", "121203Smith"),
       "SOH=<SOH> address=0303 kind=$ code=ST length=000C STX=<STX> payload=121203Smith EOT=<EOT> "
       "check character=<0x1F>"},
      {"set address", BuildFrame("#A1B2", '#', "SA"),
       "SOH=<SOH> address=#A1B2 kind=# code=SA EOT=<EOT> check character=<0x17>"},
  };
  // The case name is streamed into each expectation so a failure says which frame broke.
  for (const Case& c : cases) {
    const FrameBytes frame = DescribeFrame(c.bytes);
    EXPECT_EQ(Layout(frame), c.layout) << c.what;
    EXPECT_TRUE(frame.CheckRight) << c.what;
  }
}

TEST(FrameBytesTest, DamagedFramesAreShownAsTheyAreWithTheWrongFieldMarked) {
  std::string badCheck = Finish(
      "\x01"
      "0303$AY");
  // The correct check character here is '9' (see the acknowledgement case above), so 'x' is
  // certain to be wrong.
  badCheck.back() = 'x';
  struct Case {
    const char* what;
    std::string bytes;
    std::string layout;
  };
  const std::vector<Case> cases = {
      {"wrong check character", badCheck,
       "SOH=<SOH> address=0303 kind=$ code=AY EOT=<EOT> check character=x!"},
      {"no check character",
       "\x01"
       "0303$AY\x04",
       "SOH=<SOH> address=0303 kind=$ code=AY EOT=<EOT> check character=!"},
      {"no EOT",
       "\x01"
       "0303$AY",
       "SOH=<SOH> address=0303 kind=$ code=AY EOT=! check character=!"},
      {"address not hexadecimal, wrong kind",
       Finish("\x01"
              "0Z03%AY"),
       "SOH=<SOH> address=0Z03! kind=%! code=AY EOT=<EOT> check character=Q"},
      {"length not hexadecimal",
       Finish("\x01"
              "0303$ST00G1\x02"
              "x"),
       "SOH=<SOH> address=0303 kind=$ code=ST length=00G1! STX=<STX> payload=x EOT=<EOT> check "
       "character=*"},
      {"length that does not count the payload",
       Finish("\x01"
              "0303$ST0009\x02"
              "x"),
       "SOH=<SOH> address=0303 kind=$ code=ST length=0009! STX=<STX> payload=x EOT=<EOT> check "
       "character=U"},
      {"battery not a number",
       Finish("\x01"
              "0303$CF000x9/A1B2"),
       "SOH=<SOH> address=0303 kind=$ code=CF data=000 battery=x9! data=/ serial code=A1B2 "
       "EOT=<EOT> "
       "check character=z"},
      {"bytes after the check character",
       Finish("\x01"
              "0303$AY") +
           "zz",
       "SOH=<SOH> address=0303 kind=$ code=AY EOT=<EOT> check character=9 after the frame=zz!"},
      {"not a frame", "hello", "SOH=h! address=ello! EOT=! check character=!"},
      {"nothing", "", "EOT=! check character=!"},
  };
  // Damaged input must still be laid out field by field, and every byte must stay visible.
  for (const Case& c : cases) {
    const FrameBytes frame = DescribeFrame(c.bytes);
    EXPECT_EQ(Layout(frame), c.layout) << c.what;
    // Summing Count over the fields must give the input size, so no byte is dropped or shown
    // twice. Zero-width fields such as a missing EOT add 0. For "nothing" both fields are empty
    // and the sum is 0.
    std::size_t covered = 0;
    for (const FrameField& f : frame.Fields) covered += f.Count;
    EXPECT_EQ(covered, c.bytes.size()) << c.what << ": every byte in exactly one field";
  }
  // Only the layout marks the check field; CheckRight must agree with it for a corrupted check
  // character.
  EXPECT_FALSE(DescribeFrame(badCheck).CheckRight);
}

// Trace lines hold frames as UTF-8 after an arrow; FrameOfTraceLine gives back the raw wire bytes.
TEST(FrameBytesTest, OnlyLinesCarryingAWholeFrameHaveBytes) {
  const std::string frame = Finish(
      "\x01"
      "0303$4H006\x02"
      "\xE9"
      "7.5  ");
  // The trace holds frames as UTF-8: "é" is the byte E9 on the wire.
  EXPECT_EQ(FrameOfTraceLine("<==== " + Latin1ToUtf8(frame)), frame);
  // A line with an arrow returns its bytes even when they are only SOH and two address digits.
  EXPECT_EQ(FrameOfTraceLine("==> " + frame.substr(0, 3)), frame.substr(0, 3));
  // An arrow line with no SOH in it yields no frame.
  EXPECT_FALSE(FrameOfTraceLine("<==== J3 ACK"));
  // An SOH on a line without an arrow is not taken as a frame.
  EXPECT_FALSE(FrameOfTraceLine("Start of MTE Scan \x01"));
  // Each byte becomes two upper-case hex digits, separated by spaces: SOH→01, '0'→30, 'A'→41.
  EXPECT_EQ(HexBytes("\x01"
                     "0A"),
            "01 30 41");
}

}  // namespace
}  // namespace telvane::testing
