// SPDX-License-Identifier: Apache-2.0
// Dispatch of the main window's commands (menu items, accelerators and the commands the program
// sends itself) to the code that carries them out. Later subsystems plug in here.
#pragma once

#include <cstdint>
#include <functional>

namespace tav {

// Runs command `id`; the result is 1 for a Save that wrote the file, 0 otherwise.
int32_t RunCommand(int32_t id);

// Runs a command that comes from the user (menu item or accelerator). Long commands pump
// window messages while they work, so the user could start a second one in the middle of the
// first, and both would share statement 1 of database 1: while one runs, only the Edit
// commands (which touch nothing but the pane) go through; the others are ignored. Returns
// what RunCommand returns, or 0 for an ignored command. While a command runs, only Copy and
// Select All go through: the pane is read-only.
int32_t RunUserCommand(int32_t id);

// Runs `command` as a command from the user (a file dropped on the window, say), with the
// same rule: nothing while another runs (result 0). The window is told when it starts and ends.
int32_t RunAsUserCommand(const std::function<int32_t()>& command);

// A command from the user is running.
bool CommandIsRunning();

}  // namespace tav
