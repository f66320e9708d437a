// Dispatch of the main window's commands (menu items, accelerators and the commands the program
// sends itself) to the code that carries them out. Later subsystems plug in here.
#pragma once

#include <cstdint>

namespace tav {

// Runs command `id`; the result is 1 for a Save that wrote the file, 0 otherwise.
int32_t RunCommand(int32_t id);

// Runs a command that comes from the user (menu item or accelerator). Long commands pump
// window messages while they work, so the user could start a second one in the middle of the
// first, and both would share statement 1 of database 1: while one runs, only the Edit
// commands (which touch nothing but the pane) go through; the others are ignored. Returns
// what RunCommand returns, or 0 for an ignored command.
int32_t RunUserCommand(int32_t id);

}  // namespace tav
