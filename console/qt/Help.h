#pragma once
// The Help item: the help program when it is installed beside this one, else the user guide in
// the program's own help window. Nothing is written anywhere; what cannot be shown is said in
// a box.
#include <string>

class QWidget;

namespace telvane {

class MainModel;

// `programFolder` ends with the path separator. The help window belongs to `mainWindow`; a
// second Help brings the open one to the front.
void OpenHelp(const std::string& programFolder, MainModel& model, QWidget* mainWindow);

}  // namespace telvane
