// Choosing a port in the selector, writes with no port open, and the device going away,
// against the in-memory port.
#include <gtest/gtest.h>

#include <algorithm>

#include "link/Commands.h"
#include "tests/support/EngineFixture.h"

namespace telvane::testing {
namespace {

const std::string Soh(1, SOH);
const std::string Eot(1, EOT);
// A complete acknowledgement from address 0101 with a fixed check character; the trace reads it as
// "<==== J1 ACK".
const std::string Ack = Soh + "0101$AY" + Eot + "c";

// Ports 3, 5 and 7 are present. BaudRate is set to 9600 so that the configured speed differs from
// the engine's start speed of 19200.
class PortSelectionTest : public EngineFixture {
 protected:
  // Selector items "3", "5", "7".
  static constexpr int Item3 = 0, Item5 = 1, Item7 = 2;
  PortSelectionTest() : EngineFixture({3, 5, 7}) { window.BaudRate = "9600"; }

  // Counts the trace lines that contain text anywhere, not the lines equal to it.
  std::size_t CountTrace(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(
        window.mmo1.begin(), window.mmo1.end(),
        [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
};

// A first open does all of these: opens at the configured speed, traces a single line, flushes
// input once, enables Find MTEs and shows no message box.
TEST_F(PortSelectionTest, FirstChoiceOfPort5OpensItAtTheConfiguredSpeed) {
  const std::size_t from = window.mmo1.size();
  window.rgCOMPortsClick(Item5);
  EXPECT_EQ(port.Port(), 5);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.openedAtBaud, std::vector<int>{9600});
  EXPECT_EQ(TraceFrom(from), std::vector<std::string>{"Using COM5"});
  EXPECT_EQ(port.flushes, 1);
  EXPECT_TRUE(window.FindMTEsEnabled);
  EXPECT_TRUE(messages.empty());
}

// The engine starts on port 3 at 19200; the speed is given only when the number changes.
TEST_F(PortSelectionTest, FirstChoiceOfPort3OpensAtTheStartSpeed) {
  window.rgCOMPortsClick(Item3);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.openedAtBaud, std::vector<int>{19200});
  EXPECT_EQ(window.mmo1.back(), "Using COM3");
}

// The speed is read at each choice, so the second open uses 4800 although 9600 was configured when
// port 5 opened.
TEST_F(PortSelectionTest, SwitchingFrom5To7ReopensAtTheSpeedConfiguredNow) {
  window.rgCOMPortsClick(Item5);
  window.BaudRate = "4800";
  window.rgCOMPortsClick(Item7);
  EXPECT_EQ(port.Port(), 7);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.openedAtBaud, (std::vector<int>{9600, 4800}));
  EXPECT_EQ(window.mmo1.back(), "Using COM7");
}

// Choosing the open port again makes no second open (opens stays 1); only the flush count rises
// from 1 to 2, and nothing is traced.
TEST_F(PortSelectionTest, SelectingTheOpenPortAgainOnlyFlushesItsInput) {
  window.rgCOMPortsClick(Item5);
  const std::size_t from = window.mmo1.size();
  window.rgCOMPortsClick(Item5);
  EXPECT_EQ(port.opens, 1);
  EXPECT_EQ(port.flushes, 2);
  EXPECT_TRUE(TraceFrom(from).empty());
}

// Port 5 is closed before port 7 is tried, so the failed open leaves no port at all. The error box
// carries the system's reason as its detail.
TEST_F(PortSelectionTest, PortTakenAfterStartGivesTheErrorBoxAndLeavesNoPortOpen) {
  window.rgCOMPortsClick(Item5);
  port.heldElsewhere.insert(7);
  const std::size_t from = window.mmo1.size();
  window.rgCOMPortsClick(Item7);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, MessageKind::Error);
  EXPECT_EQ(messages[0].text, "Failed to open COM7");
  EXPECT_EQ(messages[0].detail, "Permission denied");
  EXPECT_FALSE(port.IsOpen());
  // The 1 is the flush from opening port 5.
  EXPECT_EQ(port.flushes, 1) << "the failed port's input is not touched";
  EXPECT_TRUE(TraceFrom(from).empty());
  EXPECT_FALSE(window.FindMTEsEnabled);
}

TEST_F(PortSelectionTest, BaudRateThatIsNoWholeNumberChangesNothingAndIsReported) {
  window.rgCOMPortsClick(Item5);
  // Letters, an empty text, the letter O in place of zeros, and a fraction. Each one leaves port 5
  // open with no new open and traces one line that quotes the text.
  for (const char* text : {"abc", "", "96OO", "9600.5"}) {
    window.BaudRate = text;
    const std::size_t from = window.mmo1.size();
    window.rgCOMPortsClick(Item7);
    EXPECT_EQ(port.Port(), 5) << text;
    EXPECT_TRUE(port.IsOpen()) << text;
    EXPECT_EQ(port.opens, 1) << text;
    const auto lines = TraceFrom(from);
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_NE(lines[0].find("'" + std::string(text) + "'"), std::string::npos) << lines[0];
  }
  EXPECT_TRUE(messages.empty());
}

// The keep-alive timer runs whether a port is open or not. With none open its frame is not
// queued: the first is reported, the others counted until a port opens.
TEST_F(PortSelectionTest, KeepAliveWithNoPortOpenIsReportedOnceAndCountedUntilAPortOpens) {
  window.cbKeepAliveClick(true);
  // Advancing ten keep-alive intervals of 50000 plus a 400 margin gives ten ticks. The first tick
  // is reported and the other nine are only counted.
  clock.Advance(10 * 50000 + 400);
  EXPECT_TRUE(port.writes.empty());
  EXPECT_EQ(CountTrace("==> Keep Alive"), 0u);
  EXPECT_EQ(CountTrace("Port not open"), 1u);
  EXPECT_TRUE(engine.SendList.Empty());
  EXPECT_TRUE(messages.empty());

  const std::size_t from = window.mmo1.size();
  window.rgCOMPortsClick(Item5);
  // The count is reported before the "Using" line of the newly opened port.
  EXPECT_EQ(TraceFrom(from), (std::vector<std::string>{"Port not open: 9 more frames not sent", "Using COM5"}));
  clock.Advance(50000);
  EXPECT_EQ(port.writes.size(), 1u);
  EXPECT_EQ(window.mmo1.back(), "==> Keep Alive");
}

// Losing the device closes the port and disables Find MTEs. It traces one line naming the port and
// the system's error. Choosing the port again opens it a second time.
TEST_F(PortSelectionTest, DeviceGoneClosesReportsOnceAndReselectingReopens) {
  window.rgCOMPortsClick(Item5);
  Receive(Soh + "0101$A");
  const std::size_t from = window.mmo1.size();
  port.Unplug("Input/output error");
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(window.FindMTEsEnabled);
  const auto lines = TraceFrom(from);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("COM5"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("Input/output error"), std::string::npos) << lines[0];

  window.rgCOMPortsClick(Item5);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.opens, 2);
  EXPECT_TRUE(window.FindMTEsEnabled);
  // The half packet from before the loss is gone: its tail is noise, the next packet counts.
  Receive("Y" + Eot + "c" + Ack);
  // The tail "Y", EOT, "c" would complete the half packet into a second acknowledgement. A count
  // of 1 shows the half was dropped and only Ack was read.
  EXPECT_EQ(CountTrace("<==== J1 ACK"), 1u);
}

// Before the loss, a unit report and SetMenu enable the command items. The loss clears the
// selection to -1, disables those items and returns every LED up to MaxUnits to "no report".
TEST_F(PortSelectionTest, ALostPortIsShownLostAndItsReturnRestartsNothing) {
  Register(3);
  window.rgCOMPortsClick(Item5);
  window.SetLED("1", 80);
  window.SetMenu();
  ASSERT_TRUE(window.NextDiveEnabled && window.EchoEnabled && window.MiscEnabled);
  port.Unplug("Input/output error");
  EXPECT_EQ(window.PortItemIndex, -1);
  EXPECT_FALSE(window.NextDiveEnabled || window.EchoEnabled || window.MiscEnabled ||
               window.FindMTEsEnabled);
  for (int unit = 1; unit <= MaxUnits; ++unit) EXPECT_EQ(window.LEDDescription(unit), "Judge " + std::to_string(unit) + ". no report");

  // The adapter is back (the port reopened it) under another device name.
  const std::size_t written = port.writes.size();
  // The in-memory port is reopened first, as the real port would be before PortBack is called with
  // the new device name.
  ASSERT_TRUE(port.Open());
  const std::size_t from = window.mmo1.size();
  window.PortBack(5, "/dev/ttyUSB1");
  EXPECT_EQ(TraceFrom(from), std::vector<std::string>{"COM5 back: /dev/ttyUSB1, reopened"});
  EXPECT_EQ(window.PortItems[static_cast<std::size_t>(window.PortItemIndex)].Number, "5");
  EXPECT_TRUE(window.NextDiveEnabled && window.FindMTEsEnabled);
  // PortBack reselects item "5" and enables the items again but sends nothing.
  EXPECT_EQ(port.writes.size(), written) << "no command restarts by itself";
}

// The first refresh changes nothing and says nothing. Port 9's reason is told once over two
// refreshes. Port 11 appearing gives the full list once. A new reason for port 9 is told again. An
// empty list gives "No port found". After the clear, the same reason counts as new and is told
// again.
TEST_F(PortSelectionTest, RefreshTellsEachChangeOnceAndEachUnusablePortOncePerReason) {
  const std::size_t from = window.mmo1.size();
  window.PortListChanged();
  port.unusable[9] = "you are not in the group 'dialout' that owns /dev/ttyUSB4";
  window.PortListChanged();
  window.PortListChanged();
  port.present.insert(11);
  window.PortListChanged();
  window.PortListChanged();
  port.unusable[9] = "/dev/ttyUSB4 is held by another program: minicom (pid 7)";
  window.PortListChanged();
  port.unusable.clear();
  port.present = {};
  window.PortListChanged();
  window.PortListChanged();
  port.unusable[9] = "/dev/ttyUSB4 is held by another program: minicom (pid 7)";
  window.PortListChanged();
  EXPECT_EQ(TraceFrom(from),
            (std::vector<std::string>{
                "COM9 not offered: you are not in the group 'dialout' that owns /dev/ttyUSB4",
                "Ports found: COM3, COM5, COM7, COM11",
                "COM9 not offered: /dev/ttyUSB4 is held by another program: minicom (pid 7)",
                "No port found",
                "COM9 not offered: /dev/ttyUSB4 is held by another program: minicom (pid 7)",
            }));
  // With no port present, the selector ends with no items.
  EXPECT_TRUE(window.PortItems.empty());
}

// A two-wire RS-485 adapter hears what it sends: the echo never reaches the framer.
TEST_F(PortSelectionTest, TheAdaptersEchoIsToldOnceAndNeitherNoiseNorAReply) {
  window.rgCOMPortsClick(Item5);
  const std::size_t from = window.mmo1.size();
  // Each round writes an award request and then receives that request's echo followed by Ack. The
  // echo is recognised each time, but its note is traced only at the first.
  for (int i = 0; i < 3; ++i) {
    const std::string frame = AwardRequest("0101");
    engine.WriteToPort(frame);
    Receive(frame + Ack);
  }
  EXPECT_EQ(CountTrace("the adapter echoes what it sends; its echo is ignored"), 1u);
  EXPECT_EQ(TraceFrom(from).front(), "the adapter echoes what it sends; its echo is ignored");
  EXPECT_EQ(CountTrace("<==== J1 ACK"), 3u);
  // The echoes are neither counted as noise nor read as replies; three writes give three echoes
  // and three ACKs.
  EXPECT_EQ(engine.FramedPacket.NoiseBytes(), 0u);
  EXPECT_EQ(engine.AdapterEcho.EchoedWrites(), 3u);
}

TEST_F(PortSelectionTest, AnAdaptersLatencyTimerIsNotedOnceAtOpenAndInTheLinkFigures) {
  port.latencyNote = "response times include up to 16 ms of the adapter's latency timer";
  const std::size_t from = window.mmo1.size();
  // Choosing the same port twice traces the latency note only after the first open.
  window.rgCOMPortsClick(Item5);
  window.rgCOMPortsClick(Item5);
  EXPECT_EQ(TraceFrom(from), (std::vector<std::string>{"Using COM5", port.latencyNote}));
  EXPECT_EQ(window.LinkAdapterNote(), port.latencyNote);
  const std::string frame = AwardRequest("0101");
  engine.WriteToPort(frame);
  Receive(frame);
  // The echo count line appears once an echo has been counted, followed by the latency note on its
  // own line.
  EXPECT_EQ(window.LinkAdapterNote(), "Adapter echoes ignored: 1\n" + port.latencyNote);
  port.Unplug("Input/output error");
  // Unplugging removes the latency note, but the echo count stays.
  EXPECT_EQ(window.LinkAdapterNote(), "Adapter echoes ignored: 1") << "no latency without an open adapter";
}

}  // namespace
}  // namespace telvane::testing
