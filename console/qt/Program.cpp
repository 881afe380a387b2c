/*
 * Puts the window, serial port, port watcher, engine window and start-up object together and
 * drives them through construction, Start, Show and Close. The constructor wires the window's
 * language, help and close signals. Start opens the session log before anything else so every
 * later note and trace line lands in it, then reads the program file and creates both windows.
 * Port-list and reopen events reach the model only after that, and watching starts last. Close
 * runs its shutdown once.
 */
#include "console/qt/Program.h"

#include <QCoreApplication>
#include <QScreen>

#include "settings/DataPath.h"
#include "record/LogFiles.h"
#include "console/qt/Help.h"
#include "console/qt/Locale.h"
#include "console/qt/QtTranslations.h"

namespace telvane {

// Members are built in declaration order: model, frmMain, log_, the timers, port_, portWatch_,
// frmMTEs_, startup_. So the log and timers exist before the port and engine that use them, and
// the port map is loaded before the engine is built.
Program::Program()
    : port_(PortMap::Load(SettingsFilePath())),
      portWatch_(port_, SettingsFilePath()),
      frmMTEs_(port_, timers_, model),
      startup_(model, frmMTEs_) {
  model.TimeSeparatorText = LocaleTimeSeparator();
  model.SetClock(LocalNow);
  model.AttachEngine(frmMTEs_);
  model.AttachTimers(timers_);
  // Every write on the port is passed to the Qt timer source.
  port_.SetOnWritten([this] { qtTimers_.Wrote(); });
  QObject::connect(&frmMain, &TfrmMain::LanguageChosen, [this](int n) {
    Guarded(model, [&] { startup_.SpTBXLang1Click(n); });
    // Qt's texts follow the language start-up settled on, read back from startup_ rather than
    // taken from `n`, and the log note comes after the change.
    UseQtTranslations(startup_.Language);
    NoteLanguage("changed to");
  });
  QObject::connect(&frmMain, &TfrmMain::YourLanguageChosen,
                   [this] { Guarded(model, [&] { startup_.SpTBXLangXClick(); }); });
  QObject::connect(&frmMain, &TfrmMain::HelpChosen,
                   [this] { OpenHelp(startup_.ProgramFolder, model, &frmMain); });
  // Close ignores repeated calls, so a second Closing signal does nothing.
  QObject::connect(&frmMain, &TfrmMain::Closing, [this] { Close(); });
}

void Program::Start(const std::string& programFile) {
  log_.Start(LogFolder(), LocalNow());
  frmMain.SetLogFolder(QString::fromStdString(log_.Folder()));
  // For example, n = 3 and device "ttyUSB0" give "Port COM3 (ttyUSB0)".
  auto port = [](int n, const QString& device) {
    return "Port COM" + std::to_string(n) + " (" + device.toStdString() + ")";
  };
  // port_ is the context object, so these connections end when the port is destroyed.
  QObject::connect(
      &port_, &QtSerialPort::Opened, &port_,
      [this, port](int n, const QString& device) { log_.Note(port(n, device) + " opened"); });
  QObject::connect(
      &port_, &QtSerialPort::Closed, &port_,
      [this, port](int n, const QString& device) { log_.Note(port(n, device) + " closed"); });
  QObject::connect(&port_, &QtSerialPort::Lost, &port_,
                   [this, port](int n, const QString& device, const QString& reason) {
                     log_.Note(port(n, device) + " lost: " + reason.toStdString());
                   });
  // The program file is read before NoteStart, which needs its version fields.
  startup_.ReadProgramFile(programFile);
  NoteStart(programFile);
  startup_.FormCreate(PrimaryLanguageId());
  // Problems found while loading the port map are traced only now, once the log is open to record
  // them.
  for (const std::string& problem : port_.Map().Problems()) model.Trace(problem);
  log_.Note(startup_.DataPath.empty() ? "No settings folder: settings are neither read nor saved"
                                      : "Settings file " + startup_.DataPath + SettingsFileName);
  NoteLanguage("at start");
  UseQtTranslations(startup_.Language);
  frmMTEs_.FormCreate();
  // These two handlers call into the model only after the engine window was created above;
  // watching starts last.
  QObject::connect(&portWatch_, &PortWatch::ListChanged, &portWatch_,
                   [this] { Guarded(model, [&] { model.PortListChanged(); }); });
  QObject::connect(&port_, &QtSerialPort::Reopened, &port_, [this](int n, const QString& device) {
    Guarded(model, [&] { model.PortBack(n, device.toStdString()); });
  });
  portWatch_.Start();
}

// A program file without a version is noted as such; start-up reports why.
void Program::NoteStart(const std::string& programFile) {
  const std::string version =
      startup_.VersionProblem.empty() ? startup_.VersionText : "(version unknown)";
  log_.Note("Telvane " + version + " started: " + programFile);
}

void Program::NoteLanguage(const char* what) {
  log_.Note("Language " + std::string(what) + ": " + std::to_string(startup_.Language));
}

void Program::Show() {
  // A high scale factor can make the design larger than the screen.
  if (QScreen* screen = frmMain.screen()) frmMain.FitInto(screen->availableGeometry());
  frmMain.show();
  startup_.FormShow();
}

void Program::Close() {
  // closed_ makes Close run once.
  if (closed_) return;
  closed_ = true;
  // Start-up's close, which saves the settings, runs guarded before the engine window closes; the
  // final note follows both.
  Guarded(model, [&] { startup_.FormClose(); });
  frmMTEs_.FormClose();
  log_.Note("Telvane closed");
}

}  // namespace telvane
