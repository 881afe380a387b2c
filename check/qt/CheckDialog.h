#pragma once
// The readiness check's dialog: the expected units, the event, venue and operator, the limits
// and the steps; Start check, Cancel All, Save report… and the progress. It runs the check on
// the window's model and engine; the main window shows the verdict band and each indicator's
// verdict as the model tells it. Every field has a label the screen reader reads with it.
#include <QDialog>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "check/CheckRun.h"
#include "settings/ReadinessSettings.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace telvane {

class MainModel;
class Settings;
class TfrmMTEs;

class CheckDialog : public QDialog {
  Q_OBJECT

 public:
  // `settings` may be null (no data folder): nothing is then remembered.
  CheckDialog(MainModel& model, TfrmMTEs& engine, TimerSource& timers, Settings* settings,
              QWidget* parent);
  ~CheckDialog() override;

  // Runs the check with the fields as they are; false (and the reason shown) when a field is
  // wrong or the port is closed.
  bool StartCheck();
  bool Running() const { return run_ && !run_->Finished(); }
  // Every text again in the window's active language, and a finished check's verdict.
  void Retranslate();
  const CheckRun* Run() const { return run_.get(); }

 protected:
  // Escape or the close box while a check runs cancels it first.
  void reject() override;

 private:
  QLabel* Labelled(const char* key, QWidget* field, int row);
  // Shows the text `key` now and again at each Retranslate.
  void Caption(const char* key, std::function<void(const QString&)> show);
  void Fill(const ReadinessSettings& values);
  ReadinessSettings Values() const;
  void Finished();
  void SaveReport();
  void ShowProgress(const std::string& line);
  void Refresh();
  QString Text(const char* key) const;

  MainModel& model_;
  TfrmMTEs& engine_;
  TimerSource& timers_;
  Settings* settings_;
  std::string reportFolder_;
  std::unique_ptr<CheckRun> run_;
  std::vector<std::pair<const char*, std::function<void(const QString&)>>> captions_;
  QLineEdit* expected_ = nullptr;
  QLineEdit* event_ = nullptr;
  QLineEdit* venue_ = nullptr;
  QLineEdit* operator_ = nullptr;
  QSpinBox* loops_ = nullptr;
  QCheckBox* awardStep_ = nullptr;
  QSpinBox* awardSeconds_ = nullptr;
  QDoubleSpinBox* lostNotReady_ = nullptr;
  QDoubleSpinBox* lostWarning_ = nullptr;
  QDoubleSpinBox* medianWarning_ = nullptr;
  QDoubleSpinBox* p95Warning_ = nullptr;
  QSpinBox* batteryWeak_ = nullptr;
  QSpinBox* batteryLow_ = nullptr;
  QLabel* progress_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace telvane
