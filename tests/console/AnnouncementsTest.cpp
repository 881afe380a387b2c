// What the screen reader is told, and what the session log notes of the operator's commands:
// the announcement piece on its own, then a whole operator cycle in virtual time against
// three units that answer at once.
#include <gtest/gtest.h>

#include <map>

#include "console/Announcer.h"
#include "link/Commands.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Replies.h"

namespace telvane::testing {
namespace {

// One utterance records its virtual time in ms, its text and its urgency. The defaulted == lets
// whole vectors be compared.
struct Said {
  std::int64_t atMs;
  std::string text;
  Urgency urgency;
  bool operator==(const Said&) const = default;
};

// gtest uses this printer to show a failed comparison as time, urgency and quoted text.
void PrintTo(const Said& said, std::ostream* out) {
  *out << said.atMs << " ms " << (said.urgency == Urgency::Urgent ? "urgent " : "") << '"'
       << said.text << '"';
}

class AnnouncerTest : public ::testing::Test {
 protected:
  AnnouncerTest() {
    // The announcer's gap timer runs on the virtual clock, so Advance decides when waiting text is
    // spoken.
    announcer.AttachTimers(clock);
    announcer.SetSpeaker([this](const std::string& text, Urgency urgency) {
      said.push_back({clock.Now(), text, urgency});
    });
  }
  VirtualClock clock;
  Announcer announcer;
  std::vector<Said> said;
};

// Trace: Judge 1 is said at 0. At 300 the urgent line goes out at once, and the duplicate Judge 2
// is dropped. Judge 2 and Judge 3 wait and are joined with ". " at 1000. At 5400 the gap has long
// passed, so the text is said at once.
TEST_F(AnnouncerTest, ABurstIsSaidOnceTogetherASecondAfterTheLastAndErrorsAtOnce) {
  announcer.Announce("Judge 1: 7.5");
  clock.Advance(300);
  announcer.Announce("Judge 2: 8.0");
  announcer.Announce("Judge 2: 8.0");
  announcer.Announce("Port lost: COM3", Urgency::Urgent);
  clock.Advance(100);
  announcer.Announce("Judge 3: 6.5");
  clock.Advance(5000);
  announcer.Announce("All cancelled");
  EXPECT_EQ(said, (std::vector<Said>{{0, "Judge 1: 7.5", Urgency::Polite},
                                      {300, "Port lost: COM3", Urgency::Urgent},
                                      {1000, "Judge 2: 8.0. Judge 3: 6.5", Urgency::Polite},
                                      {5400, "All cancelled", Urgency::Polite}}));
}

// Fifty presses 20 ms apart end up as two utterances: the first at once, and the other 49 merged
// into one identical text after the pause.
TEST_F(AnnouncerTest, AKeyHeldDownIsNotStackedAndControlBytesAreNeverPassedOnRaw) {
  // F7 held with no units: fifty presses in a second.
  for (int press = 0; press < 50; ++press) {
    announcer.Announce("Find the units first");
    clock.Advance(20);
  }
  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_EQ(said.size(), 2u) << "the first press at once, the rest once after the pause";

  said.clear();
  // Waiting out the gap makes the next announcement go out at once.
  clock.Advance(Announcer::GapMs);
  // Control bytes are spelled out by name, and 0x7F in hex. The empty announcement that follows
  // says nothing.
  announcer.Announce(std::string("Judge 3: \x01") + "7.5\x04\x7f");
  announcer.Announce("");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "Judge 3: <SOH>7.5<EOT><0x7F>");
}

// After "first", 1000 distinct texts arrive; only PendingLimit of them are kept, the earliest
// ones.
TEST_F(AnnouncerTest, ALineFloodingWithDistinctTextsKeepsAFixedNumberWaiting) {
  announcer.Announce("first");
  for (int n = 0; n < 1000; ++n) announcer.Announce("unit " + std::to_string(n));
  ASSERT_TRUE(clock.RunUntilIdle());
  ASSERT_EQ(said.size(), 2u);
  // The kept pieces are joined by ". ", so counting the dots plus one gives the number of pieces.
  EXPECT_EQ(std::count(said[1].text.begin(), said[1].text.end(), '.') + 1,
            static_cast<std::ptrdiff_t>(Announcer::PendingLimit));
  EXPECT_TRUE(said[1].text.starts_with("unit 0. unit 1. "));
}

// Units 1 to 3 answer the scan; each acknowledges every frame of a dive except those listed
// as silent, and answers an award request with its award.
class OperatorCycleTest : public EngineFixture {
 protected:
  // The window's timers, its speaker and its action-note hook all feed this fixture's records.
  OperatorCycleTest() {
    window.AttachTimers(clock);
    window.Announcements.SetSpeaker([this](const std::string& text, Urgency urgency) {
      said.push_back({clock.Now(), text, urgency});
    });
    window.SetOnActionNoted([this](const std::string& note) { notes.push_back(note); });
  }

  // The scan frame gets a config reply from each unit. Otherwise chars 1 and 2 of the frame hold
  // the address. A frame to all judges, with '$' at index 5, gets an ack from every unit not in
  // silent. An award request gets the award and then an ack.
  void Answer(const std::string& frame) {
    if (frame == AddressInquiry(AllJudges)) {
      for (const auto& [unit, battery] : batteries) Receive(ConfigReply(unit, battery, "SN" + unit));
      return;
    }
    const std::string addr = frame.substr(1, 2);
    if (frame.find("J:") != std::string::npos) Receive(Ack(addr));
    if (frame.substr(1, 4) == AllJudges && frame.find('$') == 5)
      for (const auto& [unit, battery] : batteries)
        if (!silent.contains(unit)) Receive(Ack(unit));
    if (frame.find("$SR") != std::string::npos) {
      Receive(AwardReply(addr, awards.at(addr)));
      Receive(Ack(addr));
    }
  }
  void Run() {
    // Each frame sent is answered by Answer, with a bound of 2000.
    RunAnswering([this](const std::string& frame) { Answer(frame); }, 2000);
  }
  std::vector<std::string> SaidTexts() const {
    std::vector<std::string> texts;
    for (const Said& s : said) texts.push_back(s.text);
    return texts;
  }

  // Unit 02's level of 35 is announced as weak. The awards carry blanks that are trimmed when
  // spoken.
  std::map<std::string, std::string> batteries{{"01", "80"}, {"02", "35"}, {"03", "70"}};
  std::map<std::string, std::string> awards{{"01", "  7.5 "}, {"02", "  8.0 "}, {"03", "  6.5 "}};
  std::set<std::string> silent;
  std::vector<Said> said;
  std::vector<std::string> notes;
};

// Before the port opens, Find still says "Looking for units" and then finds none.
// CommandUnavailable adds "Choose a port first". Opening the port, searching and the weak battery
// merge into one utterance.
TEST_F(OperatorCycleTest, EachStepOfTheCycleIsSaidOnceInWords) {
  window.SetExpectedJudges({1, 2, 3, 4});
  window.SpTBXFindMTEsClick();
  window.CommandUnavailable();
  Run();
  OpenPort();
  window.SpTBXFindMTEsClick();
  Run();
  window.SpTBXNextDiveClick();
  Run();
  window.SpTBXGetAwardsClick();
  Run();
  EXPECT_EQ(SaidTexts(), (std::vector<std::string>{
                             "Looking for units",
                             "Choose a port first",
                             "No units found. Missing: 1, 2, 3, 4",
                             "Port open: COM3. Looking for units. Judge 2: battery weak (35)",
                             "Units found 3: 1, 2, 3. Missing: 4",
                             "Dive sent: 103B 3m",
                             "Dive acknowledged by all",
                             "Judge 1: 7.5. Judge 2: 8.0. Judge 3: 6.5",
                         }));
  // Polite utterances are at least GapMs apart; pairs involving an urgent one are exempt.
  for (std::size_t i = 1; i < said.size(); ++i) {
    if (said[i].urgency == Urgency::Urgent || said[i - 1].urgency == Urgency::Urgent) continue;
    EXPECT_GE(said[i].atMs - said[i - 1].atMs, Announcer::GapMs) << said[i].text;
  }
}

TEST_F(OperatorCycleTest, ASilentJudgeALostPortAndTheEchoTestAreSaid) {
  OpenPort();
  window.SpTBXFindMTEsClick();
  Run();
  silent = {"02"};
  said.clear();
  window.SpTBXNextDiveClick();
  Run();
  // Only judge 2 withheld its ack, so the announcement names only judge 2.
  EXPECT_EQ(SaidTexts(), (std::vector<std::string>{"Dive sent: 103B 3m", "No acknowledgement from judges 2"}));

  said.clear();
  // Ten loops to three units make the "30 sent"; judge 2 ignores its 10, which leaves "20
  // answered".
  window.SetSpinValue("seLoops", 10);
  window.SpTBXEchoClick();
  // Judge 2 answers none of its echo frames.
  RunAnswering(
      [this](const std::string& frame) {
        // An ack is sent only for frames with '$' at index 5 that are not addressed to 02.
        if (frame.size() > 5 && frame.substr(1, 2) != "02" && frame[5] == '$') Receive(Ack(frame.substr(1, 2)));
      },
      2000);
  EXPECT_EQ(SaidTexts(), (std::vector<std::string>{
                             "Echo test ended: 30 sent, 20 answered. No answer from judges 2"}));

  said.clear();
  // The loss is urgent and said immediately, with no advance of the clock.
  port.Unplug("Input/output error");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "Port lost: COM3");
  EXPECT_EQ(said[0].urgency, Urgency::Urgent);
  window.CommandUnavailable();
  // The polite line waits out the gap that follows the urgent one.
  clock.Advance(Announcer::GapMs);
  EXPECT_EQ(said.back().text, "Choose a port first");
}

TEST_F(OperatorCycleTest, TheLogNotesEveryCommandInOrderAndTheTraceKeepsItsLines) {
  OpenPort();
  window.SpTBXFindMTEsClick();
  Run();
  const std::size_t traceBefore = window.mmo1.size();
  // Two steps take seLoops from 10 to 30.
  window.SpinStep("seLoops", 2);
  // Typing "1", then "15", then "150" gives one note from 110 to 150. The second focus loss finds
  // nothing changed and adds no note.
  window.SpinTyped("seEchoInterval", "1");
  window.SpinTyped("seEchoInterval", "15");
  window.SpinTyped("seEchoInterval", "150");
  window.SpinFocusLost("seEchoInterval");
  window.SpinFocusLost("seEchoInterval");
  window.SpTBXNextDiveClick();
  Run();
  window.btnPollClick();
  window.btnStopClick();
  window.SpTBXEchoClick();
  window.btnStopClick();
  window.SpTBXResetAllClick();
  window.btnStopClick();
  window.SpTBXStatusScrClick();
  window.cbKeepAliveClick(true);
  window.cbKeepAliveClick(false);
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "Port chosen: COM3",
                       "Find MTEs",
                       "Setting seLoops changed from 10 to 30",
                       "Setting seEchoInterval changed from 110 to 150",
                       "Next Dive: 103B 3m, First Diver",
                       "Poll Awards",
                       "Cancel All",
                       "Echo Test: 30 loops, interval 150 ms",
                       "Cancel All",
                       "Reset All MTEs",
                       "Cancel All",
                       "Status Screen",
                       "Keep Alive on",
                       "Keep Alive off",
                   }));
  // Notes go to the log only: no trace line added since the scan may equal any note.
  for (std::size_t i = traceBefore; i < window.mmo1.size(); ++i) {
    for (const std::string& note : notes) EXPECT_NE(window.mmo1[i], note);
  }
}

TEST_F(OperatorCycleTest, IndicatorDescriptionSaysEverythingItsToolTipShowsInTheActiveLanguage) {
  OpenPort();
  // Before any scan, the indicator has nothing to report.
  EXPECT_EQ(window.LEDDescription(2), "Judge 2. no report");
  window.SpTBXFindMTEsClick();
  Run();
  window.SpTBXGetAwardsClick();
  Run();
  EXPECT_EQ(window.LEDDescription(2),
            "Judge 2. Serial code SN02. battery weak (35). award 8.0. Last response time 0.0 ms");
  EXPECT_EQ(window.LEDDescription(1).find("battery good (80)") != std::string::npos, true);
}

}  // namespace
}  // namespace telvane::testing
