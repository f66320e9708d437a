// Dispatch of the main window's commands (menu items, accelerators and the commands the program
// sends itself) to the code that carries them out. Later subsystems plug in here.
#pragma once

#include <cstdint>

namespace tav {

// Runs command `id`; the result is 1 for a Save that wrote the file, 0 otherwise.
int32_t RunCommand(int32_t id);

}  // namespace tav
