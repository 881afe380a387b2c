#pragma once
// What a screen reader user hears of what happens on the line, without the focus moving: one
// piece every part of the program tells ("announce this, politely / urgently"), the way a web
// page has one live region. Each announcement is said once and short. A polite one waits
// until a second has passed since the last one, and those that pile up meanwhile are said
// together, once each, so a burst (eleven awards, a held key) becomes one sentence and never
// a queue that talks for minutes. An urgent one (an error) is said at once.
// Control bytes that came from the wire are written readably ("<SOH>"), never passed on raw.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Timer.h"

namespace telvane {

enum class Urgency { Polite, Urgent };

class Announcer {
 public:
  // Polite announcements closer together than this are said together.
  static constexpr int GapMs = 1000;
  // Polite announcements waiting at once; past it the newest are dropped (the window still
  // shows what they said).
  static constexpr std::size_t PendingLimit = 16;

  using Speaker = std::function<void(const std::string& text, Urgency urgency)>;

  // Without timers every announcement is said at once (start-up, tests of other parts).
  void AttachTimers(TimerSource& timers);
  // The rendering that reaches assistive technology; without one announcements go nowhere.
  void SetSpeaker(Speaker speaker) { speaker_ = std::move(speaker); }

  void Announce(std::string_view text, Urgency urgency = Urgency::Polite);

 private:
  void Say(const std::string& text, Urgency urgency);
  void SayPending();

  TimerSource* timers_ = nullptr;
  std::unique_ptr<Timer> wait_;
  Speaker speaker_;
  std::vector<std::string> pending_;
  std::int64_t lastSaidUs_ = 0;
  bool said_ = false;
};

}  // namespace telvane
