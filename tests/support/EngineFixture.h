#pragma once
// The whole Qt-free program on a virtual clock and an in-memory port: window model and
// engine created in start-up order. Tests feed unit replies and move the clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/MainModel.h"
#include "engine/MTEs.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/VirtualClock.h"

namespace telvane::testing {

struct Message {
  MessageKind kind;
  std::string text;
  std::string detail;
};

// Nothing queued, no timer that feeds the line running, no phase on, the normal cursor: where
// the line must be after any fault has been handled.
inline void ExpectLineAtRest(const TfrmMTEs& engine, const MainModel& window) {
  for (const StringList* list :
       {&engine.SendList, &engine.PendingList, &engine.FindList, &engine.MACQueryList})
    EXPECT_TRUE(list->Empty());
  for (const Timer* timer : {engine.ScanTimer.get(), engine.MACTimer.get(), engine.EchoTimer.get()})
    EXPECT_FALSE(timer->Running());
  EXPECT_FALSE(engine.Scanning || engine.PollingAwards || engine.DisplayingAwards ||
               engine.EchoRunning);
  EXPECT_EQ(window.ScreenCursor, Cursor::Normal);
}

class EngineFixture : public ::testing::Test {
 protected:
  explicit EngineFixture(std::set<int> ports = {3}) {
    port.present = std::move(ports);
    window.SetOnMessage([this](MessageKind kind, const std::string& text, const std::string& detail) {
      messages.push_back({kind, text, detail});
    });
    window.ShowStartState();
    window.AttachEngine(engine);
    engine.FormCreate();
  }

  // Opens the first offered port through the selector, as the operator would.
  void OpenPort(int item = 0) { window.rgCOMPortsClick(item); }
  void Receive(const std::string& packet) { port.Receive(packet); }
  // Registers `units` serial codes, as a scan that found that many units would.
  void Register(int units) {
    for (int n = 1; n <= units; ++n) engine.MACList.Add("U" + std::to_string(100 + n));
  }
  // Lets `answer` reply to each frame the program writes, as the units on the line would, and
  // moves the clock from one due tick to the next until nothing is due; fails the test when the
  // line is still busy after `ticks` ticks.
  void RunAnswering(const std::function<void(const std::string&)>& answer, int ticks) {
    for (int n = 0; n < ticks; ++n) {
      for (; answered < port.writes.size(); ++answered) answer(port.writes[answered].bytes);
      if (!clock.AdvanceToNext()) return;
    }
    FAIL() << "the line did not go idle";
  }
  // Trace lines appended since `from`.
  std::vector<std::string> TraceFrom(std::size_t from) const {
    return {window.mmo1.begin() + static_cast<std::ptrdiff_t>(from), window.mmo1.end()};
  }

  VirtualClock clock;
  MemoryPort port{&clock};
  MainModel window;
  TfrmMTEs engine{port, clock, window};
  std::vector<Message> messages;
  std::size_t answered = 0;  // the frames written so far that RunAnswering has answered
};

}  // namespace telvane::testing
