// The simulated units' replies and the tests' own reply packets are two witnesses of the
// units' protocol, written apart on purpose: they agree byte for byte, and the program reads
// from them the fields it expects.
#include <gtest/gtest.h>

#include "link/ReplyLayout.h"
#include "sim/Replies.h"
#include "tests/support/Replies.h"

namespace telvane::testing {
namespace {

TEST(SimReplies, AgreeWithTheTestPacketsByteForByte) {
  EXPECT_EQ(sim::AckReply(11), Ack("0B"));
  EXPECT_EQ(sim::AliveReply(5), AliveReply("05"));
  EXPECT_EQ(sim::ConfigReply(10, 7, "KQ12"), ConfigReply("0A", "07", "KQ12"));
  EXPECT_EQ(sim::SerialReply("ZX34"), SerialReply("ZX34"));
  EXPECT_EQ(sim::AwardReply(3, "  7.5 "), AwardReply("03", "  7.5 "));
}

TEST(SimReplies, CarryEachFieldWhereTheProgramReadsIt) {
  const std::string config = sim::ConfigReply(10, 7, "KQ12");
  EXPECT_EQ(ReplyField(config, ReplyUnitAddress), "0A");
  EXPECT_EQ(ReplyField(config, ReplyUnitChar), "A");
  EXPECT_EQ(ReplyField(config, ConfigBattery), "07");
  EXPECT_EQ(ReplyField(config, ConfigSerial), "KQ12");
  EXPECT_EQ(ReplyField(sim::AwardReply(11, "  10.0"), AwardText), "  10.0");
  EXPECT_EQ(ReplyField(sim::SerialReply("ZX34"), SerialReplyCode), "ZX34");
  EXPECT_EQ(ReplyField(sim::AckReply(3), ReplyUnitAddress), "03");
}

}  // namespace
}  // namespace telvane::testing
