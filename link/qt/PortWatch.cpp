#include "link/qt/PortWatch.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "link/PortDiagnosis.h"

namespace telvane {

PortWatch::PortWatch(QtSerialPort& port, std::string settingsFile, QObject* parent)
    : QObject(parent), port_(port), settingsFile_(std::move(settingsFile)) {
  timer_.setInterval(IntervalMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  settingsStamp_ = SettingsStamp();
  listStamp_ = ListStamp();
}

std::string PortWatch::SettingsStamp() const {
  if (settingsFile_.empty()) return {};
  const QFileInfo file(QString::fromStdString(settingsFile_));
  if (!file.exists()) return "-";
  return std::to_string(file.lastModified().toMSecsSinceEpoch()) + "/" + std::to_string(file.size());
}

// Qt's list does not name pseudo-terminals or by-id links, so each number's own device is
// looked at too: whether it is there and where its links lead.
std::string PortWatch::ListStamp() {
  const QFileInfo dev(QStringLiteral("/dev"));
  const std::string devStamp =
      dev.isDir() ? std::to_string(dev.lastModified().toMSecsSinceEpoch()) : std::string();
  if (devStamp.empty() || devStamp != devStamp_ || qtList_.empty()) {
    devStamp_ = devStamp;
    qtList_ = "\n";
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
      qtList_ += info.systemLocation().toStdString() + "\n";
  }
  std::string stamp = qtList_;
  for (int n = 1; n <= PortMap::HighestPort; ++n) {
    const std::string device = port_.Map().Device(n);
    if (device.empty() || device.size() > MaxDevicePathChars) continue;
    const QFileInfo file(QString::fromStdString(device));
    if (file.exists() || file.isSymLink())
      stamp += std::to_string(n) + "=" + file.canonicalFilePath().toStdString() + "\n";
  }
  return stamp;
}

void PortWatch::Tick() {
  bool changed = false;
  if (std::string stamp = SettingsStamp(); stamp != settingsStamp_) {
    settingsStamp_ = std::move(stamp);
    port_.SetMap(PortMap::Load(settingsFile_));
    changed = true;
  }
  if (port_.AwaitsReturn()) port_.TryReopen();
  if (std::string stamp = ListStamp(); stamp != listStamp_) {
    listStamp_ = std::move(stamp);
    changed = true;
  }
  if (changed) emit ListChanged();
}

}  // namespace telvane
