#pragma once
// Keeps the port list current without the operator: about once a second it compares Qt's list
// of serial ports, the devices the port numbers stand for and the settings file's stamp with
// what it saw last. A changed settings file gives the port a freshly read "Ports" section; any
// change is told once as ListChanged. A lost adapter is looked for at every tick until it is
// back or forgotten. Polling Qt's list works the same on every system. Where device nodes live
// in /dev, Qt's list is read again only when /dev itself changed (a node added or removed
// changes it): reading the list there costs thousands of file reads, a tick that finds nothing
// changed a few file-status calls.
#include <QObject>
#include <QTimer>
#include <string>

#include "link/qt/QtSerialPort.h"

namespace telvane {

class PortWatch : public QObject {
  Q_OBJECT

 public:
  static constexpr int IntervalMs = 1000;

  PortWatch(QtSerialPort& port, std::string settingsFile, QObject* parent = nullptr);
  void Start() { timer_.start(); }

 signals:
  void ListChanged();

 private:
  void Tick();
  std::string SettingsStamp() const;
  std::string ListStamp();

  QtSerialPort& port_;
  std::string settingsFile_;
  QTimer timer_;
  std::string settingsStamp_;
  std::string listStamp_;
  std::string devStamp_;
  std::string qtList_;
};

}  // namespace telvane
