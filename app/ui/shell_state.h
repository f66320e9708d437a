// SPDX-License-Identifier: Apache-2.0
// The shell's process-wide state (current file and title, the modified flag, the program folder)
// and SetTitle (main window title). AppendOutput comes along for convenience.
#pragma once

#include <cstdint>
#include <string>

#include "ui/append_output.h"

namespace tav {

inline constexpr char kProgramName[] = "Tavolin";
inline constexpr char kUntitled[] = "(untitled)";

// Full path of the file shown in the pane, or of the project being opened (at most 260).
inline std::string CurrentFile;
// File-name part shown in the title and in prompts (at most 512).
inline std::string CurrentTitle;
// The pane text changed since it was loaded or saved.
inline bool Modified = false;
// Set on the first activation of the menu.
inline bool MenuReady = false;

// Main window title "Tavolin - <name>", or "Tavolin - (untitled)" for an empty name.
void SetTitle(const std::string& name);
std::string TitleFor(const std::string& name);
// The name the title was last set with.
const std::string& TitleName();

// Folder of the running program, ending with its separator; empty when the path is unknown.
const std::string& ProgramFolder();
// Start-up: everything of `programPath` up to and including its last "/" or "\"; the whole
// path when there is none.
void SetProgramFolder(const std::string& programPath);
// The running program's own path (empty when the system does not tell).
std::string RunningProgramPath();

}  // namespace tav
