// The toolbar band: seven commands with images above their captions, and the "Misc" and
// "Language.." submenus.
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <tuple>

#include "console/qt/LanguageMenu.h"
#include "console/qt/Main.h"

namespace telvane {

namespace {

struct Language {
  const char* name;
  const char* caption;
  int number;
  bool radioBullet;
};

// The languages' own names, never translated, in menu order.
constexpr Language Languages[] = {
    {"SpTBXLang1", "English", 1, false},   {"SpTBXLang15", "català", 15, true},
    {"SpTBXLang9", "Dansk", 9, false},     {"SpTBXLang4", "Deutsch", 4, false},
    {"SpTBXLang5", "Español", 5, false},   {"SpTBXLang3", "Français", 3, false},
    {"SpTBXLang7", "Hrvatski", 7, false},  {"SpTBXLang6", "Italiano", 6, false},
    {"SpTBXLang16", "Magyar", 16, true},   {"SpTBXLang2", "Nederland", 2, false},
    {"SpTBXLang14", "Norsk", 14, false},   {"SpTBXLang12", "Polski", 12, false},
    {"SpTBXLang11", "Русский", 11, false}, {"SpTBXLang10", "Svenska", 10, false},
    {"SpTBXLang8", "Türkçe", 8, false},    {"SpTBXLang13", "中文（简体，中国）", 13, false},
};

}  // namespace

QAction* TfrmMain::AddAction(QWidget* owner, const char* name, const char* icon,
                             const QKeySequence& shortcut) {
  auto* action = new QAction(this);
  action->setObjectName(name);
  if (icon) action->setIcon(QIcon(QString(":/icons/%1.svg").arg(icon)));
  // Keys work wherever the focus is in the window, and a disabled command ignores its key.
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  owner->addAction(action);
  actions_[name] = action;
  Caption(name, [this, action, owner](const QString& text) {
    action->setText(text);
    action->setToolTip(WithShortcut(text, action->shortcut()));
    if (owner == toolbar_) toolbar_->widgetForAction(action)->setAccessibleName(text);
  });
  return action;
}

// Opens a toolbar submenu from the keyboard, its first item active so the arrow keys and Enter
// work at once.
void TfrmMain::OpenSubmenu(QAction* action) {
  QWidget* button = toolbar_->widgetForAction(action);
  auto* menu = action->menu<QMenu*>();
  menu->popup(button->mapToGlobal(QPoint(0, button->height())));
  for (QAction* item : menu->actions()) {
    if (!item->isEnabled() || item->isSeparator()) continue;
    menu->setActiveAction(item);
    break;
  }
}

void TfrmMain::BuildToolbar() {
  toolbar_ = new QToolBar(page_);
  toolbar_->setObjectName("SpTBXToolbar1");
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setIconSize({24, 24});
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The band's gradient in the platform's inactive-caption colours.
  toolbar_->setStyleSheet(
      "QToolBar#SpTBXToolbar1 { border: none; padding: 0px; background: qlineargradient(x1:0, "
      "y1:0, x2:1, "
      "y2:0, stop:0 rgb(191, 205, 219), stop:1 rgb(215, 228, 242)); }");

  connect(AddAction(toolbar_, "SpTBXExit", "close-circle", QKeySequence(Qt::CTRL | Qt::Key_Q)),
          &QAction::triggered, this, Handler([this] { close(); }));
  connect(AddAction(toolbar_, "SpTBXFindMTEs", "antenna", Qt::Key_F5), &QAction::triggered, this,
          Handler([this] { model_.SpTBXFindMTEsClick(); }));
  connect(AddAction(toolbar_, "SpTBXNextDive", "run", Qt::Key_F6), &QAction::triggered, this,
          Handler([this] { model_.SpTBXNextDiveClick(); }));
  connect(AddAction(toolbar_, "SpTBXEcho", "leak", Qt::Key_F7), &QAction::triggered, this,
          Handler([this] { model_.SpTBXEchoClick(); }));
  // A click on a submenu's button opens it without triggering the action; its key triggers it.
  for (auto [name, icon, key, menu] :
       {std::tuple{"SpTBXSubmenuCmds", "tools", Qt::Key_F9, BuildMiscMenu()},
        std::tuple{"SpTBXSubmenuItemLang", "translate", Qt::Key_F12, BuildLanguageMenu()}}) {
    QAction* submenu = AddAction(toolbar_, name, icon, key);
    submenu->setMenu(menu);
    connect(submenu, &QAction::triggered, this, [this, submenu] { OpenSubmenu(submenu); });
  }
  connect(AddAction(toolbar_, "SpTBXHelp", "help", Qt::Key_F1), &QAction::triggered, this,
          Handler([this] { emit HelpChosen(); }));

  for (QAction* action : toolbar_->actions()) {
    auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action));
    button->setObjectName(action->objectName());
    if (action->menu()) button->setPopupMode(QToolButton::InstantPopup);
  }
}

QMenu* TfrmMain::BuildMiscMenu() {
  auto* menu = new QMenu(this);
  misc_ = menu;
  connect(AddAction(menu, "SpTBXStatusScr", "cog-outline"), &QAction::triggered, this,
          Handler([this] { model_.SpTBXStatusScrClick(); }));
  connect(AddAction(menu, "SpTBXResetAll", "restore"), &QAction::triggered, this,
          Handler([this] { model_.SpTBXResetAllClick(); }));
  connect(AddAction(menu, "SpTBXGetAwards", "transfer-down"), &QAction::triggered, this,
          Handler([this] { model_.SpTBXGetAwardsClick(); }));
  // Nothing in the program ever enables Buzz.
  AddAction(menu, "SpTBXBuzz", "vibrate")->setEnabled(false);
  // A view rather than a command to the units, below the commands. Its key works while the
  // menu is closed, so the action belongs to the window as well.
  menu->addSeparator();
  QAction* linkStats = AddAction(menu, "SpTBXLinkStats", "chart-bar");
  linkStats->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  addAction(linkStats);
  connect(linkStats, &QAction::triggered, this, Handler([this] { ShowLinkStats(); }));
  return menu;
}

QAction* TfrmMain::AddMiscCommand(const char* name, const char* icon, const QKeySequence& key) {
  QAction* before = actions_.at("SpTBXBuzz");
  QAction* action = AddAction(misc_, name, icon, key);
  // Above Buzz, with the other commands to the units.
  misc_->removeAction(action);
  misc_->insertAction(before, action);
  addAction(action);
  portCommands_.push_back(action);
  RenderMenu();
  return action;
}

QMenu* TfrmMain::BuildLanguageMenu() {
  auto* menu = new LanguageMenu(this);
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  for (const Language& language : Languages) {
    auto* action = new QAction(QString::fromUtf8(language.caption), group);
    action->setObjectName(language.name);
    action->setCheckable(true);
    action->setProperty("radioBullet", language.radioBullet);
    menu->addAction(action);
    actions_[language.name] = action;
    connect(action, &QAction::triggered, this,
            Handler([this, number = language.number] { emit LanguageChosen(number); }));
  }
  connect(AddAction(menu, "SpTBXLangX", nullptr), &QAction::triggered, this,
          Handler([this] { emit YourLanguageChosen(); }));
  return menu;
}

}  // namespace telvane
