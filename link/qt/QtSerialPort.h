#pragma once
// The port seam on QSerialPort. Port numbers become device paths through the PortMap; the
// line runs 8N1 without flow control, DTR and RTS on, exclusively ours while open. Received
// bytes reach the data handler on the user-interface thread as Qt reads them. Opening,
// closing and losing the device are also told as signals with its path, for the session log.
//
// A lost adapter is remembered for ten minutes with what identifies it (USB serial number,
// stable by-id name, path); when the same adapter is back, TryReopen opens it again, wherever
// the system has put it. A different device under the old path is never opened this way.
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <optional>

#include "link/DeviceInfo.h"
#include "link/PortMap.h"
#include "link/SerialPort.h"

namespace telvane {

class QtSerialPort : public QObject, public SerialPort {
  Q_OBJECT

 public:
  explicit QtSerialPort(PortMap map, QObject* parent = nullptr);

  bool Probe(int number) override;
  void SetPort(int number) override { number_ = number; }
  int Port() const override { return number_; }
  void SetBaud(int baud) override;
  bool Open() override;
  std::string ErrorText() const override { return error_; }
  void Close() override;
  bool IsOpen() const override { return port_.isOpen(); }
  void Write(std::string_view bytes) override;
  void FlushInput() override;
  void SetOnData(DataHandler handler) override { onData_ = std::move(handler); }
  void SetOnGone(GoneHandler handler) override { onGone_ = std::move(handler); }
  std::string DeviceName(int number) const override { return map_.Device(number); }
  std::string ProbeFailure() const override { return probeFailure_; }
  std::string Describe(int number) const override;
  std::string LatencyNote() const override;

  // The "Ports" section was read again; takes effect at the next probe or open.
  void SetMap(PortMap map) { map_ = std::move(map); }
  const PortMap& Map() const { return map_; }
  // A lost adapter waits to come back.
  bool AwaitsReturn() const { return lost_.has_value(); }
  // Opens the lost adapter where it is now, if it is back; true when it was opened. Ten
  // minutes after the loss it is forgotten.
  bool TryReopen();

  // Runs once the bytes of each write are on the device: the timers count from that moment.
  void SetOnWritten(std::function<void()> handler) { onWritten_ = std::move(handler); }

 signals:
  void Opened(int number, const QString& device);
  void Closed(int number, const QString& device);
  void Lost(int number, const QString& device, const QString& reason);
  // The lost adapter was found at `device` and opened again.
  void Reopened(int number, const QString& device);

 private:
  void Configure(QSerialPort& port, const std::string& path) const;
  QString Device() const { return QString::fromStdString(openPath_.empty() ? map_.Device(number_) : openPath_); }
  bool OpenAt(const std::string& path);
  std::optional<std::string> ReturnedAt() const;
  void BytesArrived();
  void Failed(QSerialPort::SerialPortError error);

  PortMap map_;
  QSerialPort port_;
  int number_ = 0;
  int baud_ = 0;
  bool closing_ = false;
  std::string error_;
  std::string probeFailure_;
  // The path the open port was opened at: the mapped one, or where a lost adapter came back.
  std::string openPath_;
  DeviceFacts openFacts_;
  struct LostAdapter {
    std::string Path;
    DeviceFacts Facts;
    QElapsedTimer Since;
  };
  std::optional<LostAdapter> lost_;
  DataHandler onData_;
  GoneHandler onGone_;
  std::function<void()> onWritten_;
};

}  // namespace telvane
