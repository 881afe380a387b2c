#pragma once
// What assistive technology is told beyond Qt's defaults: the main window is a frame named by
// its caption, the announcement line is a notification, and each spin edit tells its number, range and step and takes a number written
// to it through the model's rules.
namespace telvane {

// Once per program, before the window is shown.
void InstallAccessibility();

}  // namespace telvane
