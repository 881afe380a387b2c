#pragma once
// telvane-sim as a child process for the tests that run against it in real time, its output
// collected line by line as it comes.
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/qt/EventLoop.h"

namespace telvane::testing {

// Generous for a loaded machine; a healthy run takes a few seconds in all.
constexpr int StepTimeoutMs = 20000;
constexpr int PortNumber = 42;

class SimProcess {
 public:
  explicit SimProcess(const QStringList& args) {
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { Collect(); });
    process_.start(TELVANE_SIM_PROGRAM, args);
  }
  ~SimProcess() { Stop(); }

  // The device path it prints first; empty when it did not come up.
  std::string WaitForDevice() {
    RunEventsUntil([this] { return !lines_.empty() || process_.state() == QProcess::NotRunning; },
                   StepTimeoutMs);
    return lines_.empty() ? std::string() : lines_.front();
  }
  // Ends it at once, as pulling the adapter would end the line.
  void Kill() {
    process_.kill();
    process_.waitForFinished(StepTimeoutMs);
  }
  // Ends it as Ctrl-C would and collects what it says last. Its exit code, -1 for a crash.
  int Stop() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      process_.waitForFinished(StepTimeoutMs);
      Collect();
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  bool Said(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }
  // The first line from `from` on that begins with `start`, or -1.
  long Position(const std::string& start, long from = 0) const {
    for (auto i = static_cast<std::size_t>(std::max(from, 0L)); i < lines_.size(); ++i)
      if (lines_[i].rfind(start, 0) == 0) return static_cast<long>(i);
    return -1;
  }
  const std::string& Line(long i) const { return lines_.at(static_cast<std::size_t>(i)); }
  // Everything it said, for the failure message.
  std::string Transcript() const {
    std::string all;
    for (const auto& line : lines_) all += line + "\n";
    return all;
  }

 private:
  void Collect() {
    while (process_.canReadLine()) {
      QByteArray line = process_.readLine();
      line.chop(line.endsWith('\n') ? 1 : 0);
      lines_.push_back(line.toStdString());
    }
  }

  QProcess process_;
  std::vector<std::string> lines_;
};

}  // namespace telvane::testing
