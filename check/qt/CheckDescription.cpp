#include "check/qt/CheckDescription.h"

#include <QDateTime>
#include <QSerialPortInfo>
#include <QSysInfo>
#include <stdexcept>

#include "common/FileVerInf.h"

namespace telvane {

void DescribeCheck(CheckResults& results) {
  const QDateTime now = QDateTime::currentDateTime();
  const int offset = now.offsetFromUtc() / 60;
  const QString zone = QString("%1%2%3")
                           .arg(offset < 0 ? '-' : '+')
                           .arg(std::abs(offset) / 60, 2, 10, QChar('0'))
                           .arg(std::abs(offset) % 60, 2, 10, QChar('0'));
  results.StartedLocal = (now.toString("yyyy-MM-dd HH:mm:ss ") + zone).toStdString();
  results.FileStamp = now.toString("yyyy-MM-dd-HHmm").toStdString();
  try {
    results.ProgramVersion = TFileVersionInfo().StrVerFileVersion();
  } catch (const std::runtime_error&) {
    results.ProgramVersion.clear();
  }
  results.ComputerName = QSysInfo::machineHostName().toStdString();
  if (results.Device.empty()) return;
  const QSerialPortInfo adapter{QString::fromStdString(results.Device)};
  QStringList identity;
  if (!adapter.manufacturer().isEmpty()) identity << adapter.manufacturer();
  if (!adapter.description().isEmpty()) identity << adapter.description();
  if (adapter.hasVendorIdentifier() && adapter.hasProductIdentifier())
    identity << QString("%1:%2")
                    .arg(adapter.vendorIdentifier(), 4, 16, QChar('0'))
                    .arg(adapter.productIdentifier(), 4, 16, QChar('0'));
  if (!adapter.serialNumber().isEmpty()) identity << adapter.serialNumber();
  results.AdapterIdentity = identity.join(", ").toStdString();
}

}  // namespace telvane
