#pragma once
// The main window on screen: renders the window model `MainModel` and forwards every operator
// input to the model's handlers. Controls carry their fixed names as object names and their captions as accessible
// names, so assistive technology and automated tests can find and drive them.
#include <QKeySequence>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Guard.h"
#include "console/MainModel.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;

namespace telvane {

// A caption with its key in brackets, for a tool tip: "Find MTEs (F5)".
QString WithShortcut(const QString& text, const QKeySequence& key);

class Announcement;
class Led;
class LinkStatsWindow;
class SpinBox;
class FrameView;
class Trace;
class TraceFindBar;

class TfrmMain : public QWidget {
  Q_OBJECT

 public:
  // "Look for ports again" from anywhere in the window.
  static constexpr QKeyCombination PortsAgainKey{Qt::CTRL | Qt::Key_R};

  explicit TfrmMain(MainModel& model, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Re-reads every translatable caption from the model's translator in its active language.
  void RetranslateUi();
  // The session logs' folder, which "Open log folder" opens; empty disables the item.
  void SetLogFolder(const QString& folder);
  // "Link statistics…": shows the statistics window, made at the first call and kept.
  void ShowLinkStats();
  // What "Save trace as…" writes: the whole trace, or with a filter on the lines shown after a
  // first line that says so.
  std::string SavedTrace() const;

  // A command added to the Misc menu from above the window (the readiness check): its caption
  // is the model's text `name`, its key works while the menu is closed, and it is enabled
  // while the port is open. The caller connects what it does.
  QAction* AddMiscCommand(const char* name, const char* icon, const QKeySequence& key);
  // Opens the window at the top left of `room` (a screen's free area), no larger than its
  // design size nor than the room; in a smaller room the content scrolls as a whole.
  void FitInto(const QRect& room);

 signals:
  // The language items; start-up decides what a choice does.
  void LanguageChosen(int language);
  void YourLanguageChosen();
  void HelpChosen();
  // The window is closing, by whatever way (Exit, the close box, Alt+F4, the end of the
  // session). It is still on screen while this runs, so a box shown now has it behind it.
  void Closing();
  // Every caption has been read again in the new language; what is composed on top of the
  // window (the check dialog) follows.
  void Retranslated();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The focus starts on the port selector, where the work starts.
  void showEvent(QShowEvent* event) override;
  // The key of an unavailable command reaches the window: the operator hears why.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A label whose box follows its text: anchored at `point` by its left or right edge or its
  // middle, free to grow into its free room `minLeft` to `maxRight`, and wrapped onto more
  // lines (around the middle of its one line) when even the room is too narrow.
  enum class Anchor { Left, Right, Centre };
  struct Fitted {
    QLabel* label;
    Anchor anchor;
    QPoint point;
    int minLeft;
    int maxRight;
  };
  // Controls side by side whose widths follow their texts (never narrower than designed): each
  // keeps its designed place where it can and the row spreads into its free room.
  struct Row {
    std::vector<std::pair<QWidget*, QRect>> items;
    int gap;
    int minLeft;
    int maxRight;
  };

  void BuildToolbar();
  QMenu* BuildMiscMenu();
  QMenu* BuildLanguageMenu();
  void BuildLeftBlock();
  void BuildPortsMenu();
  void BuildUnitTable();
  void BuildMiddleBlock();
  SpinBox* BuildSpin(const char* name, QRect bounds);
  QLabel* AddCaptionOf(const char* name, QRect field, QPoint rightTop);
  void BuildReadinessBand();
  void BuildTrace();
  void BuildFilterMenu();
  void SaveTrace();
  void FindAgain(bool forward);
  void ShowBytes();
  std::optional<std::string> CaretFrame() const;
  QString TextOf(const char* key) const;

  QAction* AddAction(QWidget* owner, const char* name, const char* icon,
                     const QKeySequence& shortcut = {});
  void OpenSubmenu(QAction* action);
  // A window-wide key that clicks `button`, as a click would (nothing while it is disabled).
  void AddShortcut(QAbstractButton* button, const QKeySequence& key);
  QLabel* AddLabel(std::string name, QRect box, Qt::Alignment alignment);
  QLabel* AddFittedLabel(std::string name, Anchor anchor, QPoint point, int minLeft, int maxRight);
  // Registers a translatable caption, shows it now and again on every RetranslateUi.
  void Caption(std::string name, std::function<void(const QString&)> show);
  void Translated(QLabel* label);
  // Gives each translated text the room it needs (TextRoom.cpp).
  void FitTexts();
  void FitLabel(const Fitted& fitted);
  void FitRow(const Row& row);
  // The toolbar band follows the window's width, the trace its height.
  void PlaceStretching();
  bool eventFilter(QObject* watched, QEvent* event) override;

  void Render(Change change, std::string_view name, int unit);
  void RenderPortItems();
  void RenderMenu();
  void RenderLanguageItems();
  void RenderCursor();
  void RenderLed(int unit);
  void DescribeLed(int unit);
  void RenderLinkStats();
  void RenderReadiness();
  void ShowMessage(MessageKind kind, const std::string& text, const std::string& detail);

  // A slot body run at the event-loop boundary: failures go to the general error report.
  template <typename F>
  auto Handler(F f) {
    return [this, f] { Guarded(model_, f); };
  }

  MainModel& model_;
  // The window's content, laid out at its design size or larger: a window smaller than that
  // (a high scale factor on a small screen) scrolls it rather than cutting rows off.
  QScrollArea* scroll_ = nullptr;
  QWidget* page_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QGroupBox* ports_ = nullptr;
  QMenu* misc_ = nullptr;
  // The readiness verdict above the trace, shown once a check has run.
  QLabel* band_ = nullptr;
  std::vector<QAction*> portCommands_;
  QButtonGroup* portGroup_ = nullptr;
  Trace* trace_ = nullptr;
  TraceFindBar* findBar_ = nullptr;
  FrameView* frameView_ = nullptr;
  std::array<QAction*, MaxUnits> judgeItems_{};
  std::map<std::string, QAction*, std::less<>> actions_;
  std::map<std::string, QLabel*, std::less<>> labels_;
  std::map<std::string, SpinBox*, std::less<>> spins_;
  std::array<Led*, MaxUnits> leds_{};
  LinkStatsWindow* linkStats_ = nullptr;
  Announcement* announcement_ = nullptr;
  // The indicators have tool tips once the engine has reported link figures.
  bool ledToolTips_ = false;
  std::vector<Fitted> fitted_;
  std::vector<Row> rows_;
  std::vector<std::pair<std::string, std::function<void(const QString&)>>> captions_;
  bool waitCursor_ = false;
  bool shown_ = false;
  QString logFolder_;
};

}  // namespace telvane
