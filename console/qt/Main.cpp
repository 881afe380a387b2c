#include "console/qt/Main.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QSaveFile>
#include <QToolBar>
#include <QUrl>

#include "common/qt/QtString.h"
#include "console/qt/Accessibility.h"
#include "console/qt/Fonts.h"
#include "console/qt/Led.h"
#include "console/qt/LinkStatsWindow.h"
#include "console/qt/MessageBox.h"
#include "console/qt/SpinBox.h"
#include "console/qt/Trace.h"

namespace telvane {

namespace {

constexpr int ClientWidth = 1008;
constexpr int ClientHeight = 528;
// The trace is 450 high in the 528-high client area and keeps that distance to the bottom.
constexpr int TraceBottomGap = ClientHeight - 70 - 450;

QColor ColourOf(LedColour colour) {
  switch (colour) {
    case LedColour::Lime:
      return {0, 255, 0};
    case LedColour::Yellow:
      return {255, 255, 0};
    case LedColour::Red:
      return {255, 0, 0};
    case LedColour::Silver:
      break;
  }
  return {192, 192, 192};
}

}  // namespace

QString WithShortcut(const QString& text, const QKeySequence& key) {
  if (key.isEmpty()) return text;
  return QString("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText));
}

TfrmMain::TfrmMain(MainModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  InstallAccessibility();
  setObjectName("frmMain");
  setWindowTitle(ToQ(model_.Caption));
  // Menus are windows of their own; they take the window font only when asked to.
  setAttribute(Qt::WA_WindowPropagation);
  setFont(DesignFont("Segoe UI", 12));
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);

  BuildToolbar();
  BuildLeftBlock();
  BuildUnitTable();
  BuildMiddleBlock();
  BuildTrace();
  FitTexts();

  resize(ClientWidth, ClientHeight);
  move(0, 0);
  PlaceStretching();
  model_.SetOnChange(
      [this](Change change, std::string_view name, int unit) { Render(change, name, unit); });
  model_.SetOnMessage([this](MessageKind kind, const std::string& text, const std::string& detail) {
    ShowMessage(kind, text, detail);
  });
  RenderMenu();
  RenderLanguageItems();
}

TfrmMain::~TfrmMain() {
  // Destroying the child widgets moves the focus, and a spin edit losing it would run its
  // handler on a window that is no longer whole: the children stop talking to it first.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  model_.SetOnChange(nullptr);
  model_.SetOnMessage(nullptr);
  if (waitCursor_) QApplication::restoreOverrideCursor();
}

void TfrmMain::AddShortcut(QAbstractButton* button, const QKeySequence& key) {
  auto* action = new QAction(this);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  button->setProperty("shortcutKey", key);
  connect(action, &QAction::triggered, button, &QAbstractButton::click);
}

void TfrmMain::BuildTrace() {
  trace_ = new Trace(model_.mmo1, this);
  trace_->setObjectName("mmo1");
  trace_->setAccessibleName("Trace");
  connect(trace_, &Trace::clicked, this, Handler([this] { model_.mmo1Click(); }));
  connect(AddAction(trace_, "mmo1.CopyAll", nullptr), &QAction::triggered, this,
          Handler([this] { QApplication::clipboard()->setText(ToQ(model_.TraceText())); }));
  connect(AddAction(trace_, "mmo1.SaveAs", nullptr), &QAction::triggered, this,
          Handler([this] { SaveTrace(); }));
  connect(AddAction(trace_, "mmo1.OpenLogFolder", nullptr), &QAction::triggered, this,
          Handler([this] { QDesktopServices::openUrl(QUrl::fromLocalFile(logFolder_)); }));
  SetLogFolder({});
}

void TfrmMain::SetLogFolder(const QString& folder) {
  logFolder_ = folder;
  actions_.at("mmo1.OpenLogFolder")->setEnabled(!folder.isEmpty());
}

// The trace in the log's form, replacing the chosen file whole or not at all.
void TfrmMain::SaveTrace() {
  const QString suggested = QDir::home().filePath(
      QDateTime::currentDateTime().toString("'telvane-trace-'yyyyMMdd-HHmmss'.txt'"));
  const QString path = QFileDialog::getSaveFileName(this, actions_.at("mmo1.SaveAs")->text(),
                                                    suggested, "Text (*.txt);;* (*)");
  if (path.isEmpty()) return;
  QSaveFile file(path);
  const QByteArray text = QByteArray::fromStdString(model_.TraceText());
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
    model_.ShowMessage(MessageKind::Error, model_.Text("msgUnableToWrite") + path.toStdString(),
                       file.errorString().toStdString());
}

void TfrmMain::RetranslateUi() {
  for (const auto& [name, show] : captions_) show(ToQ(model_.siLangRT1.Text(name)));
  FitTexts();
  if (ledToolTips_) RenderLinkStats();
  if (linkStats_) linkStats_->RetranslateUi();
}

void TfrmMain::Caption(std::string name, std::function<void(const QString&)> show) {
  show(ToQ(model_.siLangRT1.Text(name)));
  captions_.emplace_back(std::move(name), std::move(show));
}

QLabel* TfrmMain::AddLabel(std::string name, QRect box, Qt::Alignment alignment) {
  auto* label = new QLabel(this);
  label->setObjectName(QString::fromStdString(name));
  label->setGeometry(box);
  label->setAlignment(alignment);
  labels_[name] = label;
  return label;
}

QLabel* TfrmMain::AddFittedLabel(std::string name, Anchor anchor, QPoint point, int minLeft,
                                 int maxRight) {
  const Qt::Alignment alignment = anchor == Anchor::Right  ? Qt::AlignRight
                                  : anchor == Anchor::Left ? Qt::AlignLeft
                                                           : Qt::AlignHCenter;
  QLabel* label = AddLabel(std::move(name), {point, QSize()}, alignment | Qt::AlignVCenter);
  fitted_.push_back({label, anchor, point, minLeft, maxRight});
  return label;
}

void TfrmMain::Translated(QLabel* label) {
  Caption(label->objectName().toStdString(),
          [label](const QString& text) { label->setText(text); });
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceStretching();
}

// Every way of closing comes through here, and the window always closes: after whatever
// closing shows (a failed save's box) has been dismissed.
void TfrmMain::closeEvent(QCloseEvent* event) {
  emit Closing();
  event->accept();
}

// The trace keeps its top and left edge and follows the window's height only.
void TfrmMain::PlaceStretching() {
  // A script with tall glyphs (Chinese) may need a pixel more than the band's design height.
  toolbar_->setGeometry(0, 0, width(), qMax(49, toolbar_->sizeHint().height()));
  trace_->setGeometry(544, 70, 456, qMax(0, height() - 70 - TraceBottomGap));
}

void TfrmMain::Render(Change change, std::string_view name, int unit) {
  switch (change) {
    case Change::Label:
      if (auto it = labels_.find(name); it != labels_.end()) {
        it->second->setText(ToQ(model_.Label(name)));
        for (const Fitted& fitted : fitted_)
          if (fitted.label == it->second) FitLabel(fitted);
      }
      return;
    case Change::Led:
      RenderLed(unit);
      return;
    case Change::TraceAppended:
      trace_->Appended();
      return;
    case Change::TraceCleared:
      trace_->Cleared();
      return;
    case Change::Menu:
      RenderMenu();
      return;
    case Change::Cursor:
      RenderCursor();
      return;
    case Change::PortItems:
      RenderPortItems();
      return;
    case Change::Spin:
      if (auto it = spins_.find(name); it != spins_.end()) it->second->Show(model_.Spin(name));
      return;
    case Change::Caption:
      setWindowTitle(ToQ(model_.Caption));
      return;
    case Change::LanguageItems:
      RenderLanguageItems();
      return;
    case Change::Translated:
      RetranslateUi();
      return;
    case Change::LinkStats:
      RenderLinkStats();
      if (linkStats_) linkStats_->FiguresChanged();
      return;
  }
}

// Each indicator's tool tip tells what its unit last reported and how fast it last answered.
void TfrmMain::RenderLinkStats() {
  ledToolTips_ = true;
  for (int unit = 1; unit <= MaxUnits; ++unit) {
    Led* led = leds_[static_cast<std::size_t>(unit - 1)];
    const QString tip = ToQ(model_.LedToolTip(unit));
    if (led->toolTip() != tip) led->setToolTip(tip);
  }
}

void TfrmMain::ShowLinkStats() {
  if (!linkStats_) linkStats_ = new LinkStatsWindow(model_, this);
  linkStats_->Refresh();
  linkStats_->show();
  linkStats_->raise();
  linkStats_->activateWindow();
}

void TfrmMain::RenderLed(int unit) {
  LedColour colour = model_.LEDs[static_cast<std::size_t>(unit - 1)];
  Led* led = leds_[static_cast<std::size_t>(unit - 1)];
  led->SetColour(ColourOf(colour));
  led->setAccessibleDescription(ToQ(model_.LEDDescription(unit)));
}

void TfrmMain::RenderMenu() {
  actions_.at("SpTBXFindMTEs")->setEnabled(model_.FindMTEsEnabled);
  actions_.at("SpTBXNextDive")->setEnabled(model_.NextDiveEnabled);
  actions_.at("SpTBXEcho")->setEnabled(model_.EchoEnabled);
  actions_.at("SpTBXSubmenuCmds")->setEnabled(model_.MiscEnabled);
}

void TfrmMain::RenderLanguageItems() {
  for (std::size_t i = 0; i < model_.LangEnabled.size(); ++i) {
    QAction* item = actions_.at("SpTBXLang" + std::to_string(i + 1));
    item->setEnabled(model_.LangEnabled[i]);
    item->setChecked(model_.LangChecked[i]);
  }
}

void TfrmMain::RenderCursor() {
  bool wait = model_.ScreenCursor == Cursor::Wait;
  if (wait == waitCursor_) return;
  waitCursor_ = wait;
  if (wait)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TfrmMain::ShowMessage(MessageKind kind, const std::string& text, const std::string& detail) {
  MakeMessageBox(model_.siLangRT1, kind, text, detail, this)->exec();
}

}  // namespace telvane
