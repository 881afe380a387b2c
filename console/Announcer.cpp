#include "console/Announcer.h"

#include <algorithm>

#include "record/LogFormat.h"

namespace telvane {

void Announcer::AttachTimers(TimerSource& timers) {
  timers_ = &timers;
  wait_ = timers.CreateTimer(GapMs);
  wait_->SetOnTimer([this] {
    wait_->Stop();
    SayPending();
  });
}

void Announcer::Announce(std::string_view text, Urgency urgency) {
  std::string readable = Readable(text);
  if (readable.empty()) return;
  if (urgency == Urgency::Urgent || !timers_) {
    Say(readable, urgency);
    return;
  }
  const std::int64_t sinceUs = timers_->NowUs() - lastSaidUs_;
  if (!said_ || (sinceUs >= std::int64_t{GapMs} * 1000 && pending_.empty())) {
    Say(readable, urgency);
    return;
  }
  // The same words twice in one breath (a key held down) are said once.
  if (std::find(pending_.begin(), pending_.end(), readable) != pending_.end()) return;
  if (pending_.size() >= PendingLimit) return;
  pending_.push_back(std::move(readable));
  if (wait_->Running()) return;
  const std::int64_t leftMs = GapMs - sinceUs / 1000;
  wait_->SetInterval(static_cast<int>(std::clamp<std::int64_t>(leftMs, 1, GapMs)));
  wait_->Start();
}

void Announcer::SayPending() {
  if (pending_.empty()) return;
  std::string text;
  for (const std::string& part : pending_) text += (text.empty() ? "" : ". ") + part;
  pending_.clear();
  Say(text, Urgency::Polite);
}

void Announcer::Say(const std::string& text, Urgency urgency) {
  if (timers_) lastSaidUs_ = timers_->NowUs();
  said_ = true;
  if (speaker_) speaker_(text, urgency);
}

}  // namespace telvane
