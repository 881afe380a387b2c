#include "check/qt/CheckDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/qt/QtString.h"
#include "check/ExpectedUnits.h"
#include "check/qt/CheckDescription.h"
#include "console/MainModel.h"
#include "engine/MTEs.h"
#include "record/LogFiles.h"
#include "reports/CheckHistory.h"
#include "reports/qt/SaveCheckReport.h"
#include "settings/Settings.h"

namespace telvane {

namespace {

QDoubleSpinBox* Limit(double max, int decimals) {
  auto* box = new QDoubleSpinBox;
  box->setRange(0, max);
  box->setDecimals(decimals);
  return box;
}

QSpinBox* Whole(int min, int max) {
  auto* box = new QSpinBox;
  box->setRange(min, max);
  return box;
}

}  // namespace

CheckDialog::CheckDialog(MainModel& model, TfrmMTEs& engine, TimerSource& timers,
                         Settings* settings, QWidget* parent)
    : QDialog(parent), model_(model), engine_(engine), timers_(timers), settings_(settings) {
  setObjectName("dlgReadinessCheck");
  Caption("Check.Title", [this](const QString& text) { setWindowTitle(text); });
  // The main window stays in sight, its band and trace following the check, but takes no
  // input that could disturb the run.
  setWindowModality(Qt::WindowModal);

  auto* fields = new QGridLayout;
  expected_ = new QLineEdit;
  expected_->setObjectName("edExpected");
  event_ = new QLineEdit;
  venue_ = new QLineEdit;
  operator_ = new QLineEdit;
  loops_ = Whole(1, 1000);
  awardStep_ = new QCheckBox;
  Caption("Check.AwardStep", [this](const QString& text) {
    awardStep_->setText(text);
    awardStep_->setAccessibleName(text);
  });
  awardStep_->setObjectName("cbAwardStep");
  awardSeconds_ = Whole(1, 3600);
  lostNotReady_ = Limit(100, 1);
  lostWarning_ = Limit(100, 1);
  medianWarning_ = Limit(10000, 0);
  p95Warning_ = Limit(10000, 0);
  batteryWeak_ = Whole(0, 100);
  batteryLow_ = Whole(0, 100);
  int row = 0;
  Labelled("Check.Expected", expected_, row++);
  Labelled("Check.Event", event_, row++);
  Labelled("Check.Venue", venue_, row++);
  Labelled("Check.Operator", operator_, row++);
  Labelled("Check.Loops", loops_, row++);
  fields->addWidget(awardStep_, row++, 0, 1, 2);
  Labelled("Check.AwardSeconds", awardSeconds_, row++);
  Labelled("Check.LostNotReady", lostNotReady_, row++);
  Labelled("Check.LostWarning", lostWarning_, row++);
  Labelled("Check.MedianWarning", medianWarning_, row++);
  Labelled("Check.P95Warning", p95Warning_, row++);
  Labelled("Check.BatteryWeakBelow", batteryWeak_, row++);
  Labelled("Check.BatteryLowBelow", batteryLow_, row++);
  for (QObject* child : children())
    if (auto* label = qobject_cast<QLabel*>(child)) {
      QWidget* field = label->buddy();
      fields->addWidget(label, label->property("row").toInt(), 0);
      fields->addWidget(field, label->property("row").toInt(), 1);
    }

  progress_ = new QLabel;
  progress_->setObjectName("lblCheckProgress");
  progress_->setWordWrap(true);
  progress_->setFocusPolicy(Qt::TabFocus);
  Caption("Check.Band", [this](const QString& text) { progress_->setAccessibleName(text); });
  start_ = new QPushButton;
  Caption("Check.Start", [this](const QString& text) { start_->setText(text); });
  start_->setObjectName("btnStartCheck");
  start_->setDefault(true);
  cancel_ = new QPushButton;
  Caption("btnStop", [this](const QString& text) { cancel_->setText(text); });
  cancel_->setObjectName("btnCancelCheck");
  save_ = new QPushButton;
  Caption("Check.SaveReport", [this](const QString& text) { save_->setText(text); });
  save_->setObjectName("btnSaveReport");
  close_ = new QPushButton;
  Caption("Check.Close", [this](const QString& text) { close_->setText(text); });
  close_->setObjectName("btnCloseCheck");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {start_, cancel_, save_, close_}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(progress_);
  layout->addLayout(buttons);

  connect(start_, &QPushButton::clicked, this, [this] { StartCheck(); });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (Running()) run_->Cancel();
  });
  connect(save_, &QPushButton::clicked, this, [this] { SaveReport(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(awardStep_, &QCheckBox::toggled, this, [this] { Refresh(); });

  const ReadinessSettings remembered = settings_ ? ReadReadinessSettings(*settings_) : ReadinessSettings();
  reportFolder_ = remembered.ReportFolder;
  Fill(remembered);
  Refresh();
}

CheckDialog::~CheckDialog() {
  if (Running()) run_->Cancel();
}

QLabel* CheckDialog::Labelled(const char* key, QWidget* field, int row) {
  auto* label = new QLabel(this);
  label->setBuddy(field);
  label->setProperty("row", row);
  field->setParent(this);
  field->setObjectName(field->objectName().isEmpty() ? QString(key).replace("Check.", "ed") : field->objectName());
  Caption(key, [label, field](const QString& text) {
    label->setText(text);
    field->setAccessibleName(text);
  });
  return label;
}

void CheckDialog::Caption(const char* key, std::function<void(const QString&)> show) {
  show(Text(key));
  captions_.emplace_back(key, std::move(show));
}

void CheckDialog::Retranslate() {
  for (const auto& [key, show] : captions_) show(Text(key));
  if (run_ && run_->Finished()) {
    run_->ShowVerdict();
    ShowProgress(model_.Readiness().Band);
  }
}

void CheckDialog::Fill(const ReadinessSettings& v) {
  expected_->setText(ToQ(v.Expected));
  event_->setText(ToQ(v.Event));
  venue_->setText(ToQ(v.Venue));
  operator_->setText(ToQ(v.Operator));
  loops_->setValue(v.Loops);
  awardStep_->setChecked(v.AwardStep);
  awardSeconds_->setValue(v.Limits.AwardSeconds);
  lostNotReady_->setValue(v.Limits.LostNotReadyPercent);
  lostWarning_->setValue(v.Limits.LostWarningPercent);
  medianWarning_->setValue(v.Limits.MedianWarningMs);
  p95Warning_->setValue(v.Limits.P95WarningMs);
  batteryWeak_->setValue(v.Limits.BatteryWeakBelow);
  batteryLow_->setValue(v.Limits.BatteryLowBelow);
}

ReadinessSettings CheckDialog::Values() const {
  ReadinessSettings v;
  v.Expected = expected_->text().trimmed().toStdString();
  v.Event = event_->text().toStdString();
  v.Venue = venue_->text().toStdString();
  v.Operator = operator_->text().toStdString();
  v.ReportFolder = reportFolder_;
  v.Loops = loops_->value();
  v.AwardStep = awardStep_->isChecked();
  v.Limits.AwardSeconds = awardSeconds_->value();
  v.Limits.LostNotReadyPercent = lostNotReady_->value();
  v.Limits.LostWarningPercent = lostWarning_->value();
  v.Limits.MedianWarningMs = medianWarning_->value();
  v.Limits.P95WarningMs = p95Warning_->value();
  v.Limits.BatteryWeakBelow = batteryWeak_->value();
  v.Limits.BatteryLowBelow = batteryLow_->value();
  return v;
}

bool CheckDialog::StartCheck() {
  if (Running()) return false;
  const ReadinessSettings v = Values();
  std::vector<int> expected;
  // An empty field states nothing: the units found are the ones judged.
  if (!v.Expected.empty()) {
    const auto parsed = ParseExpectedUnits(v.Expected);
    if (const auto* error = std::get_if<ExpectedUnitsError>(&parsed)) {
      ShowProgress(ExpectedUnitsMessage(*error, model_.siLangRT1));
      expected_->setFocus();
      return false;
    }
    expected = std::get<std::vector<int>>(parsed);
  }
  if (!engine_.COMPort.IsOpen()) {
    ShowProgress(model_.siLangRT1.Text("Check.NoPort"));
    return false;
  }
  if (settings_) WriteReadinessSettings(*settings_, v);
  CheckOptions options;
  options.Expected = std::move(expected);
  options.Loops = v.Loops;
  options.AwardStep = v.AwardStep;
  options.Limits = v.Limits;
  options.Event = v.Event;
  options.Venue = v.Venue;
  options.Operator = v.Operator;
  if (const std::string history = CheckHistoryFolder(); !history.empty())
    options.LastCheck = LastCheck(history);
  run_.reset();
  run_ = std::make_unique<CheckRun>(model_, engine_, timers_, std::move(options));
  run_->SetDescribe(DescribeCheck);
  run_->SetOnProgress([this](const std::string& line) { ShowProgress(line); });
  run_->SetOnFinished([this] { Finished(); });
  run_->Start();
  Refresh();
  return true;
}

void CheckDialog::Finished() {
  if (const std::string history = CheckHistoryFolder(); !history.empty())
    if (const std::string reason = KeepCheck(history, run_->Results()); !reason.empty())
      model_.Trace("Readiness check not kept in " + history + ": " + reason);
  Refresh();
  save_->setFocus();
}

void CheckDialog::SaveReport() {
  if (!run_ || !run_->Finished()) return;
  const std::string folder = SaveCheckReport(this, run_->Results(), model_.siLangRT1, reportFolder_);
  if (folder.empty()) return;
  reportFolder_ = folder;
  if (settings_) WriteReadinessSettings(*settings_, Values());
}

void CheckDialog::reject() {
  if (Running()) {
    run_->Cancel();
    return;
  }
  QDialog::reject();
}

void CheckDialog::ShowProgress(const std::string& line) {
  progress_->setText(ToQ(line));
  progress_->setAccessibleDescription(ToQ(line));
}

void CheckDialog::Refresh() {
  const bool running = Running();
  for (QWidget* field : std::initializer_list<QWidget*>{
           expected_, event_, venue_, operator_, loops_, awardStep_, lostNotReady_, lostWarning_,
           medianWarning_, p95Warning_, batteryWeak_, batteryLow_})
    field->setEnabled(!running);
  awardSeconds_->setEnabled(!running && awardStep_->isChecked());
  start_->setEnabled(!running);
  cancel_->setEnabled(running);
  save_->setEnabled(run_ && run_->Finished());
  close_->setEnabled(!running);
}

QString CheckDialog::Text(const char* key) const { return ToQ(model_.siLangRT1.Text(key)); }

}  // namespace telvane
