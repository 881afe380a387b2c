// telvane-sim: a line of simulated MTE units on a pseudo-terminal or a serial device, in real
// time, with a one-line monitor of every frame heard and every reply sent.
#include <QCoreApplication>
#include <QSerialPort>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/qt/QtTimer.h"
#include "sim/Network.h"
#include "sim/Options.h"
#include "sim/qt/PtyEndpoint.h"
#include "sim/qt/QuitOnSignal.h"

using namespace telvane;
using namespace telvane::sim;

namespace {

// Prints the reason on stderr and gives exit status 2, used for bad options and failed setup
// alike; a device that goes away ends the event loop with 1 instead.
int Fail(const std::string& reason) {
  std::cerr << "telvane-sim: " << reason << std::endl;
  return 2;
}

// A real second port, for playing the units over a null-modem cable.
std::unique_ptr<QSerialPort> OpenDevice(const std::string& path, int baud, bool echo, Network& network) {
  // The line is set to 8 data bits, no parity, one stop bit and no flow control, at the baud rate
  // from the network options.
  auto port = std::make_unique<QSerialPort>(QString::fromStdString(path));
  port->setBaudRate(baud);
  port->setDataBits(QSerialPort::Data8);
  port->setParity(QSerialPort::NoParity);
  port->setStopBits(QSerialPort::OneStop);
  port->setFlowControl(QSerialPort::NoFlowControl);
  // A failed open throws; main catches it as a std::exception and reports it through Fail with
  // status 2.
  if (!port->open(QIODevice::ReadWrite))
    throw std::runtime_error("cannot open " + path + ": " + port->errorString().toStdString());
  // The lambdas hold the raw pointer, not the owner; main keeps the returned unique_ptr in
  // `device` until after app.exec, so the pointer stays valid while the lambdas can still be
  // called.
  QSerialPort* raw = port.get();
  QObject::connect(raw, &QSerialPort::readyRead, [raw, echo, &network] {
    const QByteArray bytes = raw->readAll();
    // With local echo on, the bytes go back out before the network acts on them, so the echo
    // always comes ahead of any unit's reply to them.
    if (echo) raw->write(bytes);
    network.Receive(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  });
  QObject::connect(raw, &QSerialPort::errorOccurred,
                   [raw, path](QSerialPort::SerialPortError error) {
                     // Only ResourceError, which Qt raises when the device is removed, ends the
                     // run; every other port error is ignored here.
                     if (error != QSerialPort::ResourceError) return;
                     std::cerr << "telvane-sim: " << path << " went away" << std::endl;
                     raw->close();
                     QCoreApplication::exit(1);
                   });
  network.SetWriter([raw](std::string_view bytes) {
    raw->write(bytes.data(), static_cast<qint64>(bytes.size()));
  });
  return port;
}

}  // namespace

// Options are parsed before any Qt object exists, so a bad option or a help request never starts
// the event loop.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SimOptions options;
  try {
    options = ParseOptions(args);
  } catch (const OptionError& e) {
    return Fail(e.what());
  }
  if (options.help) {
    std::cout << UsageText;
    return 0;
  }

  try {
    QCoreApplication app(argc, argv);
    QuitOnSignal quit;
    QtTimerSource timers;
    // The timers and the network are declared after the application, so they are destroyed before
    // it.
    Network network(timers, options.network);
    network.SetMonitor([](const std::string& line) { std::cout << line << std::endl; });

    std::unique_ptr<PtyEndpoint> pty;
    std::unique_ptr<QSerialPort> device;
    if (options.device.empty()) {
      // With no device given, a pseudo-terminal is opened and its path printed first, so the
      // program under test can be pointed at it.
      pty = std::make_unique<PtyEndpoint>();
      const bool echo = options.localEcho;
      // The captured `pty` is the unique_ptr in this scope, which outlives app.exec.
      pty->SetOnData([&network, &pty, echo](std::string_view bytes) {
        if (echo) pty->Write(bytes);
        network.Receive(bytes);
      });
      network.SetWriter([&pty](std::string_view bytes) { pty->Write(bytes); });
      std::cout << pty->Path() << std::endl;
    } else {
      device = OpenDevice(options.device, options.network.baud, options.localEcho, network);
      std::cout << options.device << std::endl;
    }
    std::cout << "telvane-sim: " << network.Units().size() << " units; Ctrl-C ends" << std::endl;
    // Returns when the event loop ends, with the status passed to exit; 1 when the device went
    // away.
    const int result = app.exec();
    // The last word on a run: what each display was left showing.
    for (const auto& unit : network.Units()) std::cout << unit->DisplaySummary() << std::endl;
    return result;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
