#include <gtest/gtest.h>

#include "link/Commands.h"
#include "link/EchoFilter.h"
#include "tests/support/Replies.h"

namespace telvane::testing {
namespace {

std::string UnitAddress(int n) {
  const char* hex = "0123456789AB";
  return std::string("0") + hex[n];
}

// Every frame the program writes, each address form and kind it is written with.
std::vector<std::string> WrittenFrames() {
  std::vector<std::string> frames = {ClearDisplay(AllJudges, '#'), ClearDisplay(AllJudges, '$'),
                                     ClearDisplay(ResetClearAddr, '#'), AddressInquiry(AllJudges),
                                     ShowText(AllJudges, '$', LayoutDiverName, "A. Diver"),
                                     AwardEntryRequest(AllJudges, '$'), ResetFrame(), SerialQuery(),
                                     StatusScreen(), BuzzFrame(), KeepAliveFrame,
                                     SetAddress("AB12", "03")};
  for (int n = 1; n <= 11; ++n) {
    const std::string one = UnitAddress(n) + UnitAddress(n);
    for (char kind : {'#', '$'}) {
      frames.push_back(ClearDisplay(one, kind));
      frames.push_back(ShowText(one, kind, LayoutJudgeNumber, "J:" + std::to_string(n)));
      frames.push_back(AwardEntryRequest(one, kind));
    }
    frames.push_back(AddressInquiry(one));
    frames.push_back(AwardRequest(one));
    frames.push_back(AwardConfirmation(one));
    frames.push_back(ShowText(one, '$', LayoutEchoLoop, "1"));
  }
  return frames;
}

// Every reply a unit sends, from every unit address.
std::vector<std::string> UnitReplies() {
  std::vector<std::string> replies = {SerialReply("AB12")};
  for (int n = 1; n <= 11; ++n) {
    const std::string a = UnitAddress(n);
    for (const std::string& r : {Ack(a), AliveReply(a), ConfigReply(a, "85", "AB12"), AwardReply(a, " 7.5  ")})
      replies.push_back(r);
  }
  return replies;
}

class EchoFilterTest : public ::testing::Test {
 protected:
  EchoFilterTest() { filter.SetOnFirstEcho([this] { ++told; }); }
  std::string toFramer;
  int told = 0;
  EchoFilter filter{[this](std::string_view bytes) { toFramer += bytes; }};
};

TEST_F(EchoFilterTest, EchoIsTakenOffInAnyChunksAndWhatFollowsPassesUnchanged) {
  const std::string w1 = ClearDisplay(AllJudges, '#');
  const std::string w2 = AddressInquiry(AllJudges);
  const std::string reply = ConfigReply("03", "85", "AB12");
  filter.Wrote(w1);
  filter.Wrote(w2);
  // Both echoes and the reply, one byte at a time, then all at once.
  const std::string line = w1 + w2 + reply;
  for (char c : line) filter.Received(std::string_view(&c, 1));
  EXPECT_EQ(toFramer, reply);
  filter.Wrote(w1);
  filter.Received(w1 + reply);
  EXPECT_EQ(toFramer, reply + reply);
  EXPECT_EQ(filter.EchoedWrites(), 3u);
  EXPECT_EQ(filter.EchoedBytes(), 2 * w1.size() + w2.size());
  EXPECT_EQ(told, 1);
}

TEST_F(EchoFilterTest, NoUnitReplyIsEverTakenForTheEchoOfAnyWrittenFrame) {
  for (const std::string& written : WrittenFrames())
    for (const std::string& reply : UnitReplies()) {
      toFramer.clear();
      filter.Reset();
      filter.Wrote(written);
      // Byte by byte: a reply must be released even when it trickles in.
      for (char c : reply) filter.Received(std::string_view(&c, 1));
      ASSERT_EQ(toFramer, reply) << "written " << written << " reply " << reply;
    }
  EXPECT_EQ(filter.EchoedWrites(), 0u);
  EXPECT_EQ(told, 0);
}

TEST_F(EchoFilterTest, AnEchoCutShortIsPassedOnWholeAndInOrder) {
  const std::string written = AwardRequest("0303");
  filter.Wrote(written);
  // The first five bytes run along the write, then the line carries something else.
  const std::string line = written.substr(0, 5) + "noise" + Ack("03");
  filter.Received(line.substr(0, 5));
  EXPECT_EQ(toFramer, "");
  filter.Received(line.substr(5));
  EXPECT_EQ(toFramer, line);
  // Nothing written before can come back now.
  filter.Received(written);
  EXPECT_EQ(toFramer, line + written);
  EXPECT_EQ(filter.EchoedWrites(), 0u);
}

TEST_F(EchoFilterTest, ALineThatNeverEchoesKeepsBoundedStateAndAWriteIsStillRecognised) {
  const std::string written = AwardRequest("0505");
  for (int i = 0; i < 100000; ++i) filter.Wrote(written);
  // The newest write is still recognised after the overflow started afresh.
  filter.Received(written);
  EXPECT_EQ(filter.EchoedWrites(), 1u);
  filter.Reset();
  filter.Received(Ack("05"));
  EXPECT_EQ(toFramer, Ack("05"));
}

TEST_F(EchoFilterTest, ResetForgetsWritesAndHeldBytes) {
  const std::string written = SerialQuery();
  filter.Wrote(written);
  filter.Received(written.substr(0, 3));
  filter.Reset();
  filter.Received(written);
  EXPECT_EQ(toFramer, written);
  EXPECT_EQ(filter.EchoedWrites(), 0u);
}

}  // namespace
}  // namespace telvane::testing
