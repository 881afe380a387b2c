#include "link/qt/QtSerialPort.h"

#include <QSerialPortInfo>
#include <filesystem>
#include <set>

#include "link/PortDescription.h"
#include "link/PortDiagnosis.h"
#include "link/SysfsDeviceInfo.h"

namespace telvane {

namespace {
constexpr qint64 BufferSize = 4096;
// How long a lost adapter is waited for.
constexpr qint64 ReturnWindowMs = 10 * 60 * 1000;

DeviceFacts FactsOf(const std::string& path) { return SysfsDeviceInfo::FromEnvironment().Read(path); }

// A serial device is there now: on Windows one the system lists ("COM5" is no file), elsewhere
// a character device (a file or folder of that name is not).
bool IsDevice(const std::string& path) {
#ifdef _WIN32
  return !QSerialPortInfo(QString::fromStdString(path)).isNull();
#else
  std::error_code error;
  return std::filesystem::is_character_file(path, error);
#endif
}
}  // namespace

QtSerialPort::QtSerialPort(PortMap map, QObject* parent) : QObject(parent), map_(std::move(map)) {
  connect(&port_, &QSerialPort::readyRead, this, [this] { BytesArrived(); });
  connect(&port_, &QSerialPort::errorOccurred, this,
          [this](QSerialPort::SerialPortError e) { Failed(e); });
}

void QtSerialPort::Configure(QSerialPort& port, const std::string& path) const {
  port.setPortName(QString::fromStdString(path));
  port.setBaudRate(baud_);
  port.setDataBits(QSerialPort::Data8);
  port.setParity(QSerialPort::NoParity);
  port.setStopBits(QSerialPort::OneStop);
  port.setFlowControl(QSerialPort::NoFlowControl);
  port.setReadBufferSize(BufferSize);
}

// availablePorts() does not list pseudo-terminals or by-id links, so the mapped path itself
// is tried. Qt opens exclusively (TIOCEXCL and a lock file in /run/lock), so a port another
// program holds fails here. A path too long to be a device is not even tried.
bool QtSerialPort::Probe(int number) {
  probeFailure_.clear();
  const std::string path = map_.Device(number);
  if (path.empty()) return false;
  if (path.size() <= MaxDevicePathChars) {
    QSerialPort probe;
    Configure(probe, path);
    if (probe.open(QIODevice::ReadWrite)) {
      probe.close();
      return true;
    }
  }
  // Nothing at the path is no news (most default names have no device behind them); anything
  // else that cannot be opened is explained.
  const PortState state = DiagnosePort(path, UserIdentity::Current());
  if (NothingAt(path, state)) return false;
  probeFailure_ = state.Use == PortUse::Free ? path + " cannot be opened as a serial port" : state.Why;
  return false;
}

std::string QtSerialPort::Describe(int number) const {
  const std::string path = map_.Device(number);
  // Only ports a probe could open are described, so any but the open one is free.
  const bool ours = port_.isOpen() && number == number_;
  return DescribePort(number, path, FactsOf(path), ours ? "open in Telvane" : "free");
}

std::string QtSerialPort::LatencyNote() const {
  return port_.isOpen() ? telvane::LatencyNote(openFacts_) : std::string();
}

void QtSerialPort::SetBaud(int baud) {
  baud_ = baud;
  if (port_.isOpen()) port_.setBaudRate(baud_);
}

// The operator's choice: the device the map names now. A lost adapter is no longer waited for.
bool QtSerialPort::Open() {
  if (port_.isOpen()) return true;
  lost_.reset();
  return OpenAt(map_.Device(number_));
}

bool QtSerialPort::OpenAt(const std::string& path) {
  Configure(port_, path);
  if (!port_.open(QIODevice::ReadWrite)) {
    // The system's own reason, found out afresh, says more than Qt's guess.
    const std::string problem = PortProblem(path);
    error_ = problem.empty() ? port_.errorString().toStdString() : problem;
    port_.clearError();
    return false;
  }
  // A pseudo-terminal has no modem lines: these fail there with UnsupportedOperationError,
  // and the port works all the same.
  port_.setDataTerminalReady(true);
  port_.setRequestToSend(true);
  port_.clearError();
  error_.clear();
  openPath_ = path;
  openFacts_ = FactsOf(path);
  emit Opened(number_, Device());
  return true;
}

void QtSerialPort::Close() {
  if (!port_.isOpen()) return;
  // Closing a port whose device is gone can raise errors of its own; they are not a loss.
  closing_ = true;
  port_.close();
  closing_ = false;
  port_.clearError();
  emit Closed(number_, Device());
  openPath_.clear();
}

// The adapter is known by its USB serial number where it has one, and then by nothing else:
// another adapter may now sit under its old path or name. Without one, its stable name or its
// path, once again a device, is taken as the same adapter.
std::optional<std::string> QtSerialPort::ReturnedAt() const {
  const LostAdapter& lost = *lost_;
  if (!lost.Facts.Serial.empty()) {
    // Every device a port number can stand for: the default names cover the USB adapters.
    std::set<std::string> candidates;
    for (int n = 1; n <= PortMap::HighestPort; ++n) candidates.insert(map_.Device(n));
    for (const std::string& path : candidates) {
      if (!IsDevice(path)) continue;
      const DeviceFacts facts = FactsOf(path);
      if (facts.Serial == lost.Facts.Serial && facts.VendorId == lost.Facts.VendorId &&
          facts.ProductId == lost.Facts.ProductId)
        return path;
    }
    return std::nullopt;
  }
  if (!lost.Facts.StableName.empty()) {
    if (IsDevice(lost.Facts.StableName)) return lost.Facts.StableName;
    return std::nullopt;
  }
  if (IsDevice(lost.Path)) return lost.Path;
  return std::nullopt;
}

bool QtSerialPort::TryReopen() {
  if (!lost_ || port_.isOpen()) return false;
  if (lost_->Since.elapsed() > ReturnWindowMs) {
    lost_.reset();
    return false;
  }
  const auto path = ReturnedAt();
  if (!path || !OpenAt(*path)) return false;
  lost_.reset();
  emit Reopened(number_, Device());
  return true;
}

// QSerialPort only queues a write and sends it on a later turn of the event loop, after
// whatever else that turn does (painting, say); flushing puts the bytes on the device now, so
// a frame leaves at the tick that wrote it. A device that cannot take them all at once gets
// the rest from the event loop, in order.
void QtSerialPort::Write(std::string_view bytes) {
  port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  port_.flush();
  if (onWritten_) onWritten_();
}

void QtSerialPort::FlushInput() { port_.clear(QSerialPort::Input); }

void QtSerialPort::BytesArrived() {
  const QByteArray bytes = port_.readAll();
  if (onData_ && !bytes.isEmpty())
    onData_(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// When the device goes away Qt keeps the port open and may raise thousands of ReadErrors
// before one ResourceError; the first of either closes the port at once, which also stops
// the flood, and the loss is told once.
void QtSerialPort::Failed(QSerialPort::SerialPortError error) {
  if (closing_ || !port_.isOpen()) return;
  if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) return;
  const std::string reason = port_.errorString().toStdString();
  emit Lost(number_, Device(), QString::fromStdString(reason));
  lost_ = LostAdapter{openPath_, openFacts_, {}};
  lost_->Since.start();
  Close();
  if (onGone_) onGone_(reason);
}

}  // namespace telvane
