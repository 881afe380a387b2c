// The trace's part of the main window: the trace, its find bar and byte view, and its menu
// (find, copy, times, bytes, filter, save, log folder).
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QSaveFile>
#include <QUrl>

#include "common/qt/QtString.h"
#include "console/FrameBytes.h"
#include "console/qt/FrameView.h"
#include "console/qt/Main.h"
#include "console/qt/Trace.h"
#include "console/qt/TraceFindBar.h"

namespace telvane {

// Looks up a caption by key in the active language through the model's translator and turns it
// into a QString. The find bar and byte view get their captions through this.
QString TfrmMain::TextOf(const char* key) const { return ToQ(model_.siLangRT1.Text(key)); }

// Creates the trace and then its find bar, which keeps a reference to the trace, so the trace must
// come first. Then each trace action is added by name and wired to the model or the trace. Later
// code such as BuildFilterMenu, SetLogFolder and SaveTrace finds those actions by the same names
// in actions_.
void TfrmMain::BuildTrace() {
  trace_ = new Trace(model_.mmo1, model_.TraceTimes(), model_.TraceFrames(), page_);
  trace_->setObjectName("mmo1");
  trace_->setAccessibleName("Trace");
  connect(trace_, &Trace::clicked, this, Handler([this] { model_.mmo1Click(); }));
  findBar_ = new TraceFindBar(*trace_, page_);
  // Opening or closing the bar changes the room the trace gets, so the stretching layout is placed
  // again.
  connect(findBar_, &TraceFindBar::openChanged, this, [this] { PlaceStretching(); });
  // When this caption's text arrives, the bar's other seven captions are looked up with TextOf at
  // that moment. All of the bar's captions then change language together.
  Caption("findText", [this](const QString& find) {
    findBar_->SetTexts(find, TextOf("findMatchCase"), TextOf("findWholeWord"),
                       TextOf("findPrevious"), TextOf("findNext"), TextOf("findClose"),
                       TextOf("findCount"), TextOf("findOver"));
  });
  Caption("lblFilterOn", [this](const QString& hidden) {
    trace_->SetFilterTexts(hidden, TextOf("lblFilterEmpty"));
  });

  connect(AddAction(trace_, "mmo1.Find", nullptr, QKeySequence(Qt::CTRL | Qt::Key_F)),
          &QAction::triggered, this, Handler([this] { findBar_->Open(); }));
  // F3 and Shift+F3 go through FindAgain, which opens a hidden bar instead of jumping to a match.
  connect(AddAction(this, "mmo1.FindNext", nullptr, Qt::Key_F3), &QAction::triggered, this,
          Handler([this] { FindAgain(true); }));
  connect(AddAction(this, "mmo1.FindPrevious", nullptr, QKeySequence(Qt::SHIFT | Qt::Key_F3)),
          &QAction::triggered, this, Handler([this] { FindAgain(false); }));
  // Copy and Select all belong to the trace: elsewhere the keys keep their usual meaning.
  QAction* copy = AddAction(trace_, "mmo1.Copy", nullptr, QKeySequence::Copy);
  // With WidgetShortcut these keys fire only while the trace itself has focus. Ctrl+C and Ctrl+A
  // in the find bar's field then still act on that field.
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this,
          Handler([this] { QApplication::clipboard()->setText(trace_->SelectedText()); }));
  QAction* selectAll = AddAction(trace_, "mmo1.SelectAll", nullptr, QKeySequence::SelectAll);
  selectAll->setShortcutContext(Qt::WidgetShortcut);
  connect(selectAll, &QAction::triggered, this, Handler([this] { trace_->SelectAll(); }));
  // Copy all takes the model's whole trace text, not the trace's shown rows; SavedTrace uses the
  // shown rows only when a filter is on.
  connect(AddAction(trace_, "mmo1.CopyAll", nullptr), &QAction::triggered, this,
          Handler([this] { QApplication::clipboard()->setText(ToQ(model_.TraceText())); }));
  connect(AddAction(trace_, "mmo1.SaveAs", nullptr), &QAction::triggered, this,
          Handler([this] { SaveTrace(); }));
  QAction* times = AddAction(trace_, "mmo1.ShowTimes", nullptr);
  times->setCheckable(true);
  connect(times, &QAction::toggled, this,
          Handler([this, times] { trace_->SetShowTimes(times->isChecked()); }));
  connect(AddAction(trace_, "mmo1.ShowBytes", nullptr, QKeySequence(Qt::CTRL | Qt::Key_B)),
          &QAction::triggered, this, Handler([this] { ShowBytes(); }));
  // The byte view follows the caret only while it is shown. It is created on the first ShowBytes,
  // so frameView_ is null until then.
  connect(trace_, &Trace::caretMoved, this, Handler([this] {
            if (frameView_ && frameView_->isVisible()) frameView_->ShowFrame(CaretFrame());
          }));
  BuildFilterMenu();
  QAction* speak = AddAction(trace_, "mmo1.SpeakNew", nullptr);
  speak->setCheckable(true);
  connect(speak, &QAction::toggled, this,
          Handler([this, speak] { model_.SetSpeakNewTraceLines(speak->isChecked()); }));
  connect(AddAction(trace_, "mmo1.OpenLogFolder", nullptr), &QAction::triggered, this,
          Handler([this] { QDesktopServices::openUrl(QUrl::fromLocalFile(logFolder_)); }));
  // Starting with an empty folder leaves Open log folder disabled until a real folder is set.
  SetLogFolder({});
}

// Sources, problems and one judge, each a check item; Filter off unchecks them all.
void TfrmMain::BuildFilterMenu() {
  // apply rebuilds the whole TraceFilter from every item's check state on any toggle. No item's
  // state is kept anywhere else.
  auto* menu = new QMenu(this);
  AddAction(trace_, "mmo1.Filter", nullptr)->setMenu(menu);
  auto apply = [this] {
    TraceFilter filter;
    filter.Sent = actions_.at("mmo1.FilterSent")->isChecked();
    filter.Received = actions_.at("mmo1.FilterReceived")->isChecked();
    filter.Program = actions_.at("mmo1.FilterProgram")->isChecked();
    filter.ProblemsOnly = actions_.at("mmo1.FilterProblems")->isChecked();
    // The exclusive-optional group lets at most one judge be checked. The loop keeps that unit,
    // and Unit keeps its default when no judge is checked.
    for (int unit = 1; unit <= MaxUnits; ++unit)
      if (judgeItems_[static_cast<std::size_t>(unit - 1)]->isChecked()) filter.Unit = unit;
    trace_->SetFilter(filter);
  };
  for (const char* name :
       {"mmo1.FilterSent", "mmo1.FilterReceived", "mmo1.FilterProgram", "mmo1.FilterProblems"}) {
    QAction* item = AddAction(menu, name, nullptr);
    item->setCheckable(true);
    connect(item, &QAction::toggled, this, Handler(apply));
  }
  auto* judges = new QActionGroup(this);
  // Checking a judge unchecks the one checked before. Clicking the checked judge again unchecks
  // it, leaving no judge filter.
  judges->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  auto* judgeMenu = new QMenu(this);
  AddAction(menu, "mmo1.FilterJudge", nullptr)->setMenu(judgeMenu);
  for (int unit = 1; unit <= MaxUnits; ++unit) {
    auto* item = new QAction(judgeMenu);
    item->setCheckable(true);
    judges->addAction(item);
    judgeMenu->addAction(item);
    judgeItems_[static_cast<std::size_t>(unit - 1)] = item;
    connect(item, &QAction::toggled, this, Handler(apply));
  }
  // For example, a caption "Judge" names the items "Judge 1", "Judge 2" and so on, one for each
  // unit.
  Caption("Label13", [this](const QString& judge) {
    for (int unit = 1; unit <= MaxUnits; ++unit)
      judgeItems_[static_cast<std::size_t>(unit - 1)]->setText(judge + " " + QString::number(unit));
  });
  // Each item that was checked fires toggled as it is unchecked, so apply runs once per change.
  // The last run sees every item off.
  connect(AddAction(menu, "mmo1.FilterOff", nullptr), &QAction::triggered, this, Handler([this] {
            for (const char* name : {"mmo1.FilterSent", "mmo1.FilterReceived", "mmo1.FilterProgram",
                                     "mmo1.FilterProblems"})
              actions_.at(name)->setChecked(false);
            for (QAction* item : judgeItems_) item->setChecked(false);
          }));
}

void TfrmMain::FindAgain(bool forward) {
  // The first F3 opens the bar and searches for whatever text is left in the field, rather than
  // moving the caret.
  if (findBar_->isHidden()) {
    findBar_->Open();
    return;
  }
  trace_->FindAgain(forward);
}

// The bytes of the caret line's frame: those kept with the line, or the frame the line
// shows whole; none for the program's own lines.
std::optional<std::string> TfrmMain::CaretFrame() const {
  // No caret row means no frame. LineOfRow maps a shown row to its index in mmo1, since a filter
  // can hide lines above it.
  const auto row = trace_->CaretRow();
  if (!row) return std::nullopt;
  const std::size_t line = trace_->LineOfRow(*row);
  const auto& frames = model_.TraceFrames();
  // TraceFrames can be shorter than the lines, or hold an empty entry. In both cases the frame is
  // read back from the line's text.
  if (line < frames.size() && !frames[line].empty()) return frames[line];
  return FrameOfTraceLine(model_.mmo1[line]);
}

void TfrmMain::ShowBytes() {
  // The byte view is created once, on first use, and its caption hook is registered only then.
  // Later calls reuse it, and show, raise and activateWindow bring it to the front even when it is
  // already open.
  if (!frameView_) {
    frameView_ = new FrameView([this](const char* key) { return TextOf(key); }, this);
    Caption("frmBytes", [this](const QString&) { frameView_->RetranslateUi(); });
  }
  frameView_->ShowFrame(CaretFrame());
  frameView_->show();
  frameView_->raise();
  frameView_->activateWindow();
}

void TfrmMain::SetLogFolder(const QString& folder) {
  logFolder_ = folder;
  // An empty folder disables the action, so it never opens an empty URL.
  actions_.at("mmo1.OpenLogFolder")->setEnabled(!folder.isEmpty());
}

// The trace in the log's form, replacing the chosen file whole or not at all. With a filter
// on, the lines shown, after a first line that says so.
void TfrmMain::SaveTrace() {
  // The suggested name sits in the home folder and is built from the current date and time. A
  // cancelled dialog gives an empty path and nothing is written.
  const QString suggested = QDir::home().filePath(
      QDateTime::currentDateTime().toString("'telvane-trace-'yyyyMMdd-HHmmss'.txt'"));
  const QString path = QFileDialog::getSaveFileName(this, actions_.at("mmo1.SaveAs")->text(),
                                                    suggested, "Text (*.txt);;* (*)");
  if (path.isEmpty()) return;
  QSaveFile file(path);
  const QByteArray text = QByteArray::fromStdString(SavedTrace());
  // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open, a
  // short write or a failed commit leaves any existing file as it was and reports the reason from
  // errorString.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
    model_.ShowMessage(MessageKind::Error, model_.Text("msgUnableToWrite") + path.toStdString(),
                       file.errorString().toStdString());
}

std::string TfrmMain::SavedTrace() const {
  // Without an active filter, the model's whole trace text is saved.
  if (!trace_->Filter().Active()) return model_.TraceText();
  QStringList chosen;
  for (const char* name :
       {"mmo1.FilterSent", "mmo1.FilterReceived", "mmo1.FilterProgram", "mmo1.FilterProblems"})
    if (actions_.at(name)->isChecked()) chosen << actions_.at(name)->text();
  for (QAction* item : judgeItems_)
    if (item->isChecked()) chosen << item->text();
  // For example, with a caption "%1 lines hidden", 40 hidden lines, and Sent and Judge 3 checked,
  // the first line is "40 lines hidden: Sent, Judge 3". Each shown row's entry follows on its own
  // line.
  std::string text = (TextOf("lblFilterOn").replace("%1", QString::number(trace_->HiddenLines())) +
                      ": " + chosen.join(", ") + "\n")
                         .toStdString();
  for (std::size_t row = 0; row < trace_->RowCount(); ++row) text += trace_->RowEntry(row) + "\n";
  return text;
}

}  // namespace telvane
