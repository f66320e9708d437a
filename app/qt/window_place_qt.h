// The main window's size and position from one run to the next. They live in a file of their
// own, "tavolin-window.ini" beside the settings file, which keeps only the recent projects.
#pragma once

#include <string>

class QWidget;

namespace tav {

std::string WindowPlaceFile();
// False when nothing usable was stored (the caller picks a size).
bool RestoreWindowPlace(QWidget& window);
void SaveWindowPlace(const QWidget& window);

}  // namespace tav
