#pragma once
// The main window's state without any widget: label texts by their fixed names, indicator
// colours, command enabling, spin-edit values, the port selector, the trace and the cursor.
// It implements what the engine needs of the window (`MainWindow`), and holds the operator's
// handlers under the window's names; the Qt window `TfrmMain` renders this model and forwards
// input to those handlers.
// The command handlers are in Handlers.cpp, the spin edits' in SpinEdits.cpp, the port
// selector's in PortSelection.cpp, the link figures' in LinkStatsView.cpp.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Timer.h"
#include "common/Translator.h"
#include "reports/CheckResults.h"
#include "console/Announcer.h"
#include "reports/LinkStatsTable.h"
#include "record/LogFormat.h"
#include "engine/MainWindow.h"
#include "link/Frame.h"

namespace telvane {

class TfrmMTEs;

// The trace keeps the newest lines up to this many, on screen and in the model alike (the
// session log keeps them all). A day of work at a busy line stays within it, and a line that
// floods the program cannot grow it without end.
inline constexpr std::size_t TraceLineLimit = 50000;

enum class LedColour { Silver, Lime, Yellow, Red };

// A typed-or-stepped integer field: the text as the operator leaves it, and its range.
struct SpinEdit {
  int Min = 0;
  int Max = 0;
  int Step = 1;
  std::string Text;
  // The whole number the field holds now; the minimum while it holds none.
  int Value() const;
};

enum class MessageKind { Error, Information };

// What the view must redraw after a change of the model.
// Caption: the window caption; LanguageItems: enabling and check marks of the 16 language
// items; Translated: the active language changed, every translatable caption is to be re-read;
// LinkStats: the engine's link figures or what a unit last reported changed.
enum class Change {
  Label, Led, TraceAppended, TraceCleared, Menu, Cursor, PortItems, Spin, Caption, LanguageItems,
  Translated, LinkStats, Readiness,
};

// What the readiness check has to say in the window: its progress while it runs, then the
// line's verdict in the band and each unit's verdict with its reasons at its indicator.
struct ReadinessShown {
  // Empty: no check has run since start.
  std::string Band;
  bool Running = false;
  Verdict Line = Verdict::Ready;
  // Judge n at index n - 1: "not ready — not found"; empty for a unit the check did not see.
  std::array<std::string, MaxUnits> Units;
};

class MainModel : public MainWindow {
 public:
  // `name` is the label or spin edit of a Label or Spin change, `unit` (1 to 11) the indicator
  // of a Led change.
  using ChangeHandler = std::function<void(Change change, std::string_view name, int unit)>;
  // `detail` may carry the operating system's reason under the main text.
  using MessageHandler =
      std::function<void(MessageKind kind, const std::string& text, const std::string& detail)>;
  // Each trace line as it is appended, with the time it was stamped with.
  using TracedHandler = std::function<void(std::string_view line, const LocalTime& time)>;

  MainModel();

  void AttachEngine(TfrmMTEs& engine) { frmMTEs_ = &engine; }
  void SetOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }
  // Modal message boxes; the view shows them, tests record them.
  void SetOnMessage(MessageHandler handler) { onMessage_ = std::move(handler); }
  // The session log; it sees every line before the window does.
  void SetOnTraced(TracedHandler handler) { onTraced_ = std::move(handler); }
  // The session log too: it notes each message box before the window shows it.
  void SetOnMessageNoted(MessageHandler handler) { onMessageNoted_ = std::move(handler); }
  // The local time each trace line is stamped with; without one every line has the zero time.
  void SetClock(std::function<LocalTime()> clock) { clock_ = std::move(clock); }
  // The session log once more: each operator command, in words, as a note of the log's own.
  using NoteHandler = std::function<void(const std::string& note)>;
  void SetOnActionNoted(NoteHandler handler) { onActionNoted_ = std::move(handler); }
  // The pace of the announcements and the wait for a dive's acknowledgements.
  void AttachTimers(TimerSource& timers);

  // MainWindow.
  void SetLED(std::string_view unitChar, int battery) override;
  void ResetLEDs() override;
  void ClearAwards() override;
  void ClearEchoTestResults() override;
  void SetMenu() override;
  void DisplayAward(std::string_view award, std::string_view unitAddress) override;
  AwardColumn Awards() const override;
  void EchoWrite(char unitChar, int sends) override;
  void EchoRead(char unitChar, int replies) override;
  void LinkStatsChanged() override;
  void SetLabel(std::string_view name, std::string_view text) override;
  std::string Label(std::string_view name) const override;
  int SpinValue(std::string_view name) const override;
  int EchoInterval() const override { return EchoIntervalValue; }
  std::string TimeSeparator() const override { return TimeSeparatorText; }
  void SetPortItems(const std::vector<PortItem>& items) override;
  void Trace(std::string_view line) override;
  void TraceFrame(std::string_view line, std::string_view frame) override;
  void SetCursor(Cursor cursor) override;
  void ReportError(std::string_view text) override;

  // Operator handlers.
  void SpTBXFindMTEsClick();
  void SpTBXNextDiveClick();
  void SpTBXEchoClick();
  void SpTBXResetAllClick();
  void SpTBXStatusScrClick();
  void SpTBXBuzzClick();
  void SpTBXGetAwardsClick();
  void btnPollClick();
  void btnStopClick();
  void cbKeepAliveClick(bool checked);
  void LEDClick(std::string_view ledName);
  void rgCOMPortsClick(int itemIndex);
  bool PortIsOpen() const;
  // "Look for ports again": ports 1 to 50 probed afresh, so an adapter plugged in since the
  // start can be chosen; the open port stays chosen.
  void LookForPortsAgain();
  // The system's port list or the "Ports" section changed: the ports are probed again, and a
  // changed selector is told in one trace line.
  void PortListChanged();
  // The lost adapter of port `number` came back at `device` and is open again. Nothing that
  // ran before restarts: the units may have restarted too.
  void PortBack(int number, const std::string& device);
  void mmo1Click();
  void seLoopsChange();
  void seEchoIntervalChange();
  void seMTEIntervalChange();
  void seAwardIntervalChange();
  void seJudgeNoIntervalChange();
  void seNextDiveChange();
  void seResetChange();

  // The start state of the window's changing parts: "00:00:00" for the duration, indicators
  // neutral, awards and echo counters empty. Until then the window shows its design texts.
  void ShowStartState();

  // What indicator `unit` (1 to 11) shows, in words for assistive technology and in the active
  // language: judge number, serial code, battery in words and number, award, the last echo
  // test's sends and replies, last response time; "not found" for an expected unit; then the
  // last check's verdict.
  std::string LEDDescription(int unit) const;

  // A command's key pressed while the command is unavailable: says why ("Choose a port
  // first", "Find the units first").
  void CommandUnavailable();
  // An operator command, in words, for the session log ("Cancel All", "Language changed: 4").
  void NoteAction(const std::string& note);
  // What a screen reader says of what happens on the line; every part of the program tells it.
  Announcer Announcements;

  // Spin edits: typing copies at once, losing the focus snaps to the nearer bound, the arrows
  // step within the range, and setting a value shows it brought into range. Each change of
  // the shown text runs the control's change handler.
  const SpinEdit& Spin(std::string_view name) const;
  void SpinTyped(std::string_view name, std::string_view text);
  void SpinFocusLost(std::string_view name);
  void SpinStep(std::string_view name, int steps);
  void SetSpinValue(std::string_view name, int value);

  void SetCaption(std::string caption) {
    Caption = std::move(caption);
    Changed(Change::Caption);
  }
  // Item n of the language menu ("SpTBXLang" + n) is at index n - 1.
  void SetLanguageItems(const std::array<bool, 16>& enabled, const std::array<bool, 16>& checked) {
    LangEnabled = enabled;
    LangChecked = checked;
    Changed(Change::LanguageItems);
  }
  void Translated() { Changed(Change::Translated); }
  // A modal message box; `detail` may carry the operating system's reason under the text.
  void ShowMessage(MessageKind kind, const std::string& text, const std::string& detail = {});
  // A handler failed where control enters from the event loop: the failure is reported, and
  // the engine drops what the handler may have left half done.
  void HandlerFailed(std::string_view what);

  // The trace as the session log writes it: each line after its time, control characters
  // readable, one line each ("Copy all", "Save trace as…").
  std::string TraceText() const;
  // The time of each line of mmo1, index for index.
  const std::deque<LocalTime>& TraceTimes() const { return mmo1Times_; }
  // The frame each line of mmo1 stands for, as its bytes on the wire; empty for the others.
  const std::deque<std::string>& TraceFrames() const { return mmo1Frames_; }
  // The link figures of the statistics window, in the active language where they are text.
  std::vector<LinkStatsRow> LinkRows() const;
  LineFigures LinkLine() const;
  // The adapter's echoes taken off and its latency-timer note, for Link statistics; empty when
  // the adapter adds neither.
  std::string LinkAdapterNote() const;
  LinkStats::Phase LinkPhase() const;
  std::string LinkCsv() const;
  // The indicator's tool tip: the unit's serial code, battery level and last response time,
  // and the last check's verdict on it.
  std::string LedToolTip(int unit) const;

  // The judges the operator expects on the line (ascending, 1 to 11): each one the last scan
  // did not find is a row of its own in the link figures and "not found" at its indicator.
  void SetExpectedJudges(std::vector<int> judges);
  const std::vector<int>& ExpectedJudges() const { return expected_; }
  // An expected judge with no unit found: not while a scan is still looking for it.
  bool ExpectedNotFound(int unit) const;
  void ShowReadiness(ReadinessShown shown);
  const ReadinessShown& Readiness() const { return readiness_; }

  // The window's keyed message texts ("IDS_1" .. "IDS_10") in the active language.
  std::string Text(std::string_view key) const { return siLangRT1.Text(key); }

  // State the view renders. The trace: its newest TraceLineLimit lines, oldest first.
  std::deque<std::string> mmo1;
  std::array<LedColour, MaxUnits> LEDs{};
  // The battery level each indicator shows; none before a unit's first report.
  std::array<std::optional<int>, MaxUnits> LEDBatteries{};
  bool FindMTEsEnabled = true;
  bool NextDiveEnabled = true;
  bool EchoEnabled = true;
  bool MiscEnabled = true;
  Cursor ScreenCursor = Cursor::Normal;
  std::vector<PortItem> PortItems;
  int PortItemIndex = -1;
  bool KeepAliveChecked = false;
  // The form's stored state, kept when start-up stops early: "Telvane Utility", every language
  // item enabled except the Chinese one (13), none checked.
  std::string Caption = "Telvane Utility";
  std::array<bool, 16> LangEnabled{true, true, true, true, true, true, true, true,
                                   true, true, true, true, false, true, true, true};
  std::array<bool, 16> LangChecked{};

  // Console values.
  std::string BaudRate = "19200";
  // "Speak new trace lines": assistive technology is taken to each new trace line so a screen
  // reader reads it; off, new lines leave the reading position alone. In the settings file.
  bool SpeakNewTraceLines = false;
  void SetSpeakNewTraceLines(bool on) {
    SpeakNewTraceLines = on;
    Changed(Change::Menu);
  }
  int EchoIntervalValue = 150;
  std::string TimeSeparatorText = ":";

  Translator siLangRT1;

 private:
  void TracePortsFound();
  void TraceLatencyNote();
  TfrmMTEs& Engine() const;
  std::string LEDState(int unit) const;
  void Changed(Change change, std::string_view name = {}, int unit = 0);
  void ShowEchoCount(std::string_view stem, char unitChar, int count);
  void ShowSpin(std::string_view name, std::string text);
  void SpinChanged(std::string_view name);
  SpinEdit& SpinRef(std::string_view name);
  void NoteSpinSettled(std::string_view name);
  // Announcements.cpp: what each change on the line gives to say.
  void WatchLine();
  void WatchDive();
  void WatchDiveAcks(std::string_view line);
  void DiveWaitOver();
  void AnnounceScanEnd();
  void AnnounceEchoEnd();
  void AnnounceBattery(int unit, LedColour before);
  std::string JudgeText(int unit) const;

  // The engine the handlers drive; the view reaches it only through the handlers.
  TfrmMTEs* frmMTEs_ = nullptr;
  std::map<std::string, std::string, std::less<>> labels_;
  std::map<std::string, SpinEdit, std::less<>> spins_;
  ChangeHandler onChange_;
  MessageHandler onMessage_;
  TracedHandler onTraced_;
  MessageHandler onMessageNoted_;
  std::function<LocalTime()> clock_;
  // The time of each line of mmo1, index for index.
  std::deque<LocalTime> mmo1Times_;
  std::deque<std::string> mmo1Frames_;
  std::vector<int> expected_;
  ReadinessShown readiness_;
  NoteHandler onActionNoted_;
  // Each spin edit's value as last settled (stepped, or left after typing), for its note.
  std::map<std::string, int, std::less<>> spinSettled_;
  // What is under way that ends with something to say.
  bool portWasOpen_ = false;
  bool portLost_ = false;
  bool scanWatched_ = false;
  bool echoWatched_ = false;
  // The judges a dive went to, and how many of its frames each acknowledged so far.
  std::map<int, int> diveAcks_;
  std::unique_ptr<Timer> diveWait_;
};

}  // namespace telvane
