// The left block above the unit table: the port selector with its "Look for ports again",
// the two buttons and Keep Alive.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "console/qt/Main.h"

namespace telvane {

namespace {

constexpr int PortColumns = 4;

// With a port open an arrow key only moves among the items: choosing another port would drop
// the line to the units, so that takes Space or Enter. With none open the arrows choose, as
// in any group of radio buttons, also when no item is ticked.
class PortKeys : public QObject {
 public:
  PortKeys(QButtonGroup* group, MainModel& model) : QObject(group), group_(group), model_(model) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded)
      static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    if (event->type() != QEvent::KeyPress) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || group_->id(button) < 0) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      button->click();
      return true;
    }
    const int step = key == Qt::Key_Left || key == Qt::Key_Up      ? -1
                     : key == Qt::Key_Right || key == Qt::Key_Down ? 1
                                                                   : 0;
    if (step == 0) return false;
    const QList<QAbstractButton*> buttons = group_->buttons();
    const auto count = buttons.size();
    QAbstractButton* next = buttons[(buttons.indexOf(button) + step + count) % count];
    next->setFocus(Qt::TabFocusReason);
    // Qt's own arrow keys choose only from a checked item, and a lost port leaves none checked.
    if (!model_.PortIsOpen()) next->click();
    return true;
  }

 private:
  QButtonGroup* group_;
  MainModel& model_;
};

}  // namespace

void TfrmMain::BuildLeftBlock() {
  ports_ = new QGroupBox(page_);
  ports_->setObjectName("rgCOMPorts");
  ports_->setGeometry(8, 74, 269, 79);
  auto* grid = new QGridLayout(ports_);
  grid->setContentsMargins(8, 2, 8, 2);
  grid->setSpacing(0);
  Caption("rgCOMPorts", [this](const QString& text) {
    ports_->setTitle(text);
    ports_->setAccessibleName(text);
  });
  // One exclusive group: a lone item is not unchecked by a click on it, as auto-exclusive
  // radio buttons would let happen. The items are chosen by clicks, not by changes of the
  // checked one, so choosing the checked item again opens its port when it is closed (the
  // device was lost and is back).
  portGroup_ = new QButtonGroup(ports_);
  connect(portGroup_, &QButtonGroup::idClicked, this,
          [this](int item) { Guarded(model_, [&] { model_.rgCOMPortsClick(item); }); });
  ports_->installEventFilter(new PortKeys(portGroup_, model_));
  BuildPortsMenu();

  auto* poll = new QPushButton(page_);
  poll->setObjectName("btnPoll");
  poll->setGeometry(77, 172, 97, 25);
  connect(poll, &QPushButton::clicked, this, Handler([this] { model_.btnPollClick(); }));

  auto* stop = new QPushButton(page_);
  stop->setObjectName("btnStop");
  stop->setGeometry(180, 172, 97, 25);
  connect(stop, &QPushButton::clicked, this, Handler([this] { model_.btnStopClick(); }));

  auto* keepAlive = new QCheckBox(page_);
  keepAlive->setObjectName("cbKeepAlive");
  keepAlive->setGeometry(18, 201, 89, 17);
  connect(keepAlive, &QCheckBox::toggled, this,
          [this](bool checked) { Guarded(model_, [&] { model_.cbKeepAliveClick(checked); }); });

  // The buttons widen leftwards into the free room below the port selector; Keep Alive to
  // the right, up to the unit table's edge.
  rows_.push_back({{{poll, poll->geometry()}, {stop, stop->geometry()}}, 6, 8, 277});
  rows_.push_back({{{keepAlive, keepAlive->geometry()}}, 0, 18, 297});

  AddShortcut(poll, Qt::Key_F8);
  AddShortcut(stop, Qt::Key_Escape);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{poll, stop, keepAlive}) {
    Caption(button->objectName().toStdString(), [button](const QString& text) {
      button->setText(text);
      button->setAccessibleName(text);
      button->setToolTip(WithShortcut(text, button->property("shortcutKey").value<QKeySequence>()));
    });
  }
}

// "Look for ports again" on the selector's context menu (right button, the Menu key, or
// Shift+F10 inside the selector) and anywhere in the window by its own key.
void TfrmMain::BuildPortsMenu() {
  auto* again = new QAction(this);
  again->setObjectName("mnuPortsAgain");
  again->setShortcut(PortsAgainKey);
  again->setShortcutContext(Qt::WindowShortcut);
  addAction(again);
  actions_["mnuPortsAgain"] = again;
  Caption("mnuPortsAgain", [again](const QString& text) { again->setText(text); });
  connect(again, &QAction::triggered, this, Handler([this] { model_.LookForPortsAgain(); }));

  ports_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto popUp = [this, again](QPoint at) {
    QMenu menu(this);
    menu.addAction(again);
    menu.exec(at);
  };
  connect(ports_, &QWidget::customContextMenuRequested, this,
          [this, popUp](QPoint at) { popUp(ports_->mapToGlobal(at)); });
  auto* shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), ports_);
  shiftF10->setContext(Qt::WidgetWithChildrenShortcut);
  connect(shiftF10, &QShortcut::activated, this, [this, popUp] {
    QWidget* at = focusWidget() && ports_->isAncestorOf(focusWidget()) ? focusWidget() : ports_;
    popUp(at->mapToGlobal(QPoint(0, at->height())));
  });
}

// The items fill the columns top to bottom, one column after the other. What the system says
// of a port's device stands in its tool tip, since the number alone does not say which
// adapter it is.
void TfrmMain::RenderPortItems() {
  // The items are made anew; the keyboard focus stays on the item at the same place.
  const QList<QAbstractButton*> before = portGroup_->buttons();
  const auto focused = before.indexOf(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
  for (QAbstractButton* old : before) delete old;
  auto* grid = static_cast<QGridLayout*>(ports_->layout());
  const int count = static_cast<int>(model_.PortItems.size());
  const int rows = (count + PortColumns - 1) / PortColumns;
  for (int i = 0; i < count; ++i) {
    const PortItem& item = model_.PortItems[static_cast<std::size_t>(i)];
    auto* radio = new QRadioButton(QString::fromStdString(item.Number), ports_);
    radio->setAccessibleName(radio->text());
    const std::string& about = item.About.empty() ? item.Device : item.About;
    radio->setAccessibleDescription(QString::fromStdString(about));
    radio->setToolTip(QString::fromStdString(about));
    portGroup_->addButton(radio, i);
    radio->setChecked(i == model_.PortItemIndex);
    grid->addWidget(radio, i % rows, i / rows);
    // Shown now, not at the next turn of the event loop, so that it can take the focus.
    if (ports_->isVisible()) radio->show();
  }
  if (focused >= 0 && count > 0) portGroup_->buttons().at(qMin<qsizetype>(focused, count - 1))->setFocus(Qt::TabFocusReason);
}

}  // namespace telvane
