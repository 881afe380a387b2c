#include "headless/qt/HeadlessProgram.h"

#include "settings/DataPath.h"

namespace telvane {

HeadlessProgram::HeadlessProgram()
    : settingsFile(SettingsFilePath()), port(PortMap::Load(settingsFile)) {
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
