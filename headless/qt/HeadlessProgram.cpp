#include "headless/qt/HeadlessProgram.h"

#include <iostream>

#include "settings/DataPath.h"

namespace telvane {

HeadlessProgram::HeadlessProgram()
    : settingsFile(SettingsFilePath()), port(PortMap::Load(settingsFile)) {
  // Without a trace, what the "Ports" section gets wrong goes to standard error.
  for (const std::string& problem : port.Map().Problems()) std::cerr << "telvane: " << problem << std::endl;
  port.SetOnWritten([this] { qtTimers.Wrote(); });
  model.ShowStartState();
  if (!settingsFile.empty()) {
    startup.IniFile.emplace(settingsFile);
    startup.ReadSettings();
  }
  model.AttachEngine(engine);
  engine.FormCreate();
  startup.FormShow();
}

HeadlessProgram::~HeadlessProgram() { engine.FormClose(); }

}  // namespace telvane
