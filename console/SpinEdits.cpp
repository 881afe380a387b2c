// The spin edits: typing, stepping and bounds, and each one's change handler, which stores
// the new value where the engine reads it.
#include <algorithm>
#include <stdexcept>

#include "common/Text.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"

namespace telvane {

int SpinEdit::Value() const { return ParseInt(Trim(Text)).value_or(Min); }

const SpinEdit& MainModel::Spin(std::string_view name) const {
  auto it = spins_.find(name);
  if (it == spins_.end()) throw std::invalid_argument("no spin edit named " + std::string(name));
  return it->second;
}

SpinEdit& MainModel::SpinRef(std::string_view name) {
  auto it = spins_.find(name);
  if (it == spins_.end()) throw std::invalid_argument("no spin edit named " + std::string(name));
  return it->second;
}

int MainModel::SpinValue(std::string_view name) const { return Spin(name).Value(); }

void MainModel::ShowSpin(std::string_view name, std::string text) {
  SpinEdit& spin = SpinRef(name);
  if (spin.Text == text) return;
  spin.Text = std::move(text);
  Changed(Change::Spin, name);
  SpinChanged(name);
}

void MainModel::SpinTyped(std::string_view name, std::string_view text) { ShowSpin(name, std::string(text)); }

void MainModel::SpinFocusLost(std::string_view name) {
  const SpinEdit& spin = Spin(name);
  ShowSpin(name, std::to_string(std::clamp(spin.Value(), spin.Min, spin.Max)));
  NoteSpinSettled(name);
}

void MainModel::SpinStep(std::string_view name, int steps) {
  const SpinEdit& spin = Spin(name);
  ShowSpin(name, std::to_string(std::clamp(spin.Value() + steps * spin.Step, spin.Min, spin.Max)));
  NoteSpinSettled(name);
}

// Start-up and assistive technology set values too; only the operator's own are noted, but
// every settled value is the one the next note compares with.
void MainModel::SetSpinValue(std::string_view name, int value) {
  const SpinEdit& spin = Spin(name);
  ShowSpin(name, std::to_string(std::clamp(value, spin.Min, spin.Max)));
  spinSettled_[std::string(name)] = Spin(name).Value();
}

// Typing is noted once, when the field is left, not at each key.
void MainModel::NoteSpinSettled(std::string_view name) {
  const int now = Spin(name).Value();
  auto [it, first] = spinSettled_.try_emplace(std::string(name), now);
  if (first || it->second == now) {
    it->second = now;
    return;
  }
  NoteAction("Setting " + std::string(name) + " changed from " + std::to_string(it->second) + " to " +
             std::to_string(now));
  it->second = now;
}

void MainModel::SpinChanged(std::string_view name) {
  if (name == "seLoops") seLoopsChange();
  else if (name == "seEchoInterval") seEchoIntervalChange();
  else if (name == "seMTEInterval") seMTEIntervalChange();
  else if (name == "seAwardInterval") seAwardIntervalChange();
  else if (name == "seJudgeNoInterval") seJudgeNoIntervalChange();
  else if (name == "seNextDive") seNextDiveChange();
  else if (name == "seReset") seResetChange();
}

void MainModel::seLoopsChange() { Engine().DoTime(); }

void MainModel::seEchoIntervalChange() {
  EchoIntervalValue = SpinValue("seEchoInterval");
  Engine().DoTime();
}

void MainModel::seMTEIntervalChange() { Engine().FindInterval = SpinValue("seMTEInterval"); }
void MainModel::seAwardIntervalChange() { Engine().AwardInterval = SpinValue("seAwardInterval"); }
void MainModel::seJudgeNoIntervalChange() { Engine().JudgeNoInterval = SpinValue("seJudgeNoInterval"); }
void MainModel::seNextDiveChange() { Engine().NextDiveInterval = SpinValue("seNextDive"); }
// A new value restarts a running serial-query countdown (the timer's own rule).
void MainModel::seResetChange() { Engine().MACTimer->SetInterval(SpinValue("seReset")); }

}  // namespace telvane
