#include "console/qt/Main.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QWindow>

#include "common/qt/QtString.h"
#include "console/qt/Accessibility.h"
#include "console/qt/Announcement.h"
#include "console/qt/Fonts.h"
#include "console/qt/Led.h"
#include "console/qt/LinkStatsWindow.h"
#include "console/qt/MessageBox.h"
#include "console/qt/SpinBox.h"
#include "console/qt/Trace.h"
#include "console/qt/TraceFindBar.h"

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

// The indicator whose description a label's text is part of: "Awd3" is judge 3's award,
// "lblWriteA" and "lblReadA" judge 10's echo counters; 0 for any other label.
int UnitOfLabel(std::string_view name) {
  if (name.starts_with("Awd")) {
    const int unit = std::atoi(std::string(name.substr(3)).c_str());
    return unit >= 1 && unit <= MaxUnits ? unit : 0;
  }
  for (std::string_view stem : {"lblWrite", "lblRead"})
    if (name.starts_with(stem) && name.size() == stem.size() + 1) return UnitNumber(name.back());
  return 0;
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
  // The focus frame is drawn from the start and stays, not only after Tab: Qt forgets it when
  // the window is activated or clicked, and an operator who works by keyboard must always see
  // where the focus is.
  setAttribute(Qt::WA_KeyboardFocusChange);
  // Without a frame and with its bars shown only when the window is smaller than the design,
  // the scroll area is invisible at the design size. The focus is always scrolled into view.
  page_ = new QWidget;
  page_->setObjectName("pgMain");
  page_->setMinimumSize(ClientWidth, ClientHeight);
  page_->installEventFilter(this);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(page_);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now || now->window() != this) return;
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (page_->isAncestorOf(now)) scroll_->ensureWidgetVisible(now);
  });

  BuildToolbar();
  BuildLeftBlock();
  BuildUnitTable();
  BuildMiddleBlock();
  BuildReadinessBand();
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
  // In the toolbar band, out of the way of the controls laid out in the window.
  announcement_ = new Announcement(toolbar_);
  model_.Announcements.SetSpeaker(
      [this](const std::string& text, Urgency) { announcement_->Say(ToQ(text)); });
  RenderMenu();
  RenderLanguageItems();
}

TfrmMain::~TfrmMain() {
  // Destroying the child widgets moves the focus, and a spin edit losing it would run its
  // handler on a window that is no longer whole: the children stop talking to it first.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  model_.SetOnChange(nullptr);
  model_.SetOnMessage(nullptr);
  model_.Announcements.SetSpeaker(nullptr);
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

// The readiness verdict above the trace: hidden until a check has run.
void TfrmMain::BuildReadinessBand() {
  band_ = new QLabel(page_);
  band_->setObjectName("lblReadiness");
  band_->setWordWrap(true);
  band_->setMargin(3);
  band_->setAutoFillBackground(true);
  band_->setFocusPolicy(Qt::TabFocus);
  band_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  band_->hide();
}

void TfrmMain::RetranslateUi() {
  for (const auto& [name, show] : captions_) show(ToQ(model_.siLangRT1.Text(name)));
  FitTexts();
  // The link figures' tool tips describe each indicator on their way.
  if (ledToolTips_)
    RenderLinkStats();
  else
    for (int unit = 1; unit <= MaxUnits; ++unit) DescribeLed(unit);
  if (linkStats_) linkStats_->RetranslateUi();
  emit Retranslated();
}

void TfrmMain::Caption(std::string name, std::function<void(const QString&)> show) {
  show(ToQ(model_.siLangRT1.Text(name)));
  captions_.emplace_back(std::move(name), std::move(show));
}

QLabel* TfrmMain::AddLabel(std::string name, QRect box, Qt::Alignment alignment) {
  auto* label = new QLabel(page_);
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

void TfrmMain::FitInto(const QRect& room) {
  // The frame is part of what must fit, as far as the platform knows it before the window is
  // shown; a window manager that adds one later keeps a window within the screen itself.
  create();
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  resize(QSize(ClientWidth, ClientHeight).boundedTo(room.size().shrunkBy(frame)));
  move(room.topLeft());
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scroll_->setGeometry(rect());
}

// The page is at least the design size and follows a larger window.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == page_ && event->type() == QEvent::Resize) PlaceStretching();
  return QWidget::eventFilter(watched, event);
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
  toolbar_->setGeometry(0, 0, page_->width(), qMax(49, toolbar_->sizeHint().height()));
  // The readiness band takes the top of the trace's place while it is shown, and an open find
  // bar the bottom of the trace's room.
  const int bandHeight = band_->isVisible() ? band_->heightForWidth(456) : 0;
  band_->setGeometry(544, 70, 456, bandHeight);
  const int top = 70 + bandHeight + (bandHeight ? 2 : 0);
  const int room = qMax(0, page_->height() - top - TraceBottomGap);
  const int bar = findBar_->isHidden() ? 0 : findBar_->sizeHint().height();
  trace_->setGeometry(544, top, 456, qMax(0, room - bar));
  if (bar > 0) findBar_->setGeometry(544, top + room - bar, 456, bar);
}

void TfrmMain::Render(Change change, std::string_view name, int unit) {
  switch (change) {
    case Change::Label:
      if (auto it = labels_.find(name); it != labels_.end()) {
        it->second->setText(ToQ(model_.Label(name)));
        for (const Fitted& fitted : fitted_)
          if (fitted.label == it->second) FitLabel(fitted);
      }
      if (const int described = UnitOfLabel(name)) DescribeLed(described);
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
    case Change::Readiness:
      RenderReadiness();
      return;
  }
}

// The band's colour says the verdict at a glance, its words say it to everyone: the accessible
// name is what the band is, the description and the text what it says now.
void TfrmMain::RenderReadiness() {
  const ReadinessShown& shown = model_.Readiness();
  band_->setVisible(!shown.Band.empty());
  const QString text = ToQ(shown.Band);
  band_->setText(text);
  band_->setAccessibleName(ToQ(model_.Text("Check.Band")));
  band_->setAccessibleDescription(text);
  QColor colour = palette().color(QPalette::Base);
  if (!shown.Running) {
    colour = shown.Line == Verdict::Ready     ? QColor(144, 238, 144)
             : shown.Line == Verdict::Warning ? QColor(255, 236, 139)
                                              : QColor(255, 160, 160);
  }
  QPalette band = band_->palette();
  band.setColor(QPalette::Window, colour);
  band.setColor(QPalette::WindowText, Qt::black);
  band_->setPalette(band);
  PlaceStretching();
  QAccessibleEvent changed(band_, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

// Each indicator's tool tip tells what its unit last reported and how fast it last answered.
void TfrmMain::RenderLinkStats() {
  ledToolTips_ = true;
  for (int unit = 1; unit <= MaxUnits; ++unit) {
    Led* led = leds_[static_cast<std::size_t>(unit - 1)];
    const QString tip = ToQ(model_.LedToolTip(unit));
    if (led->toolTip() != tip) led->setToolTip(tip);
    DescribeLed(unit);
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
  DescribeLed(unit);
  if (ledToolTips_ || !model_.Readiness().Band.empty()) {
    const QString tip = ToQ(model_.LedToolTip(unit));
    if (led->toolTip() != tip) led->setToolTip(tip);
  }
}

// Every change of a description is an event for assistive technology: only real ones are made.
void TfrmMain::DescribeLed(int unit) {
  Led* led = leds_[static_cast<std::size_t>(unit - 1)];
  if (!led) return;
  const QString description = ToQ(model_.LEDDescription(unit));
  if (led->accessibleDescription() != description) led->setAccessibleDescription(description);
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  QAbstractButton* port = portGroup_->checkedButton();
  if (!port && !portGroup_->buttons().isEmpty()) port = portGroup_->buttons().first();
  if (port) port->setFocus(Qt::TabFocusReason);
  else ports_->setFocus(Qt::TabFocusReason);
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  const QKeySequence key(event->keyCombination());
  for (const auto& [name, action] : actions_) {
    if (action->isEnabled() || action->shortcut() != key) continue;
    Guarded(model_, [this] { model_.CommandUnavailable(); });
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfrmMain::RenderMenu() {
  actions_.at("SpTBXFindMTEs")->setEnabled(model_.FindMTEsEnabled);
  actions_.at("SpTBXNextDive")->setEnabled(model_.NextDiveEnabled);
  actions_.at("SpTBXEcho")->setEnabled(model_.EchoEnabled);
  actions_.at("SpTBXSubmenuCmds")->setEnabled(model_.MiscEnabled);
  actions_.at("mmo1.SpeakNew")->setChecked(model_.SpeakNewTraceLines);
  trace_->SetSpeakNewLines(model_.SpeakNewTraceLines);
  for (QAction* command : portCommands_) command->setEnabled(model_.FindMTEsEnabled);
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
