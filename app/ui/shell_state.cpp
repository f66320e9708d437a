// SPDX-License-Identifier: Apache-2.0
#include "ui/shell_state.h"

#include <limits.h>
#include <unistd.h>

#include "ui/window_system.h"

namespace tav {

namespace {

// Keeps the title name and the program folder for the whole process, and builds the window title.
// SetTitle stores the bare name before sending the full text to the window system, so TitleName
// returns it without prefix or shortening.
constexpr size_t kTitleBuffer = 576;

std::string programFolder;
std::string titleName;

}  // namespace

std::string TitleFor(const std::string& name) {
    std::string title = std::string(kProgramName) + " - " + (name.empty() ? kUntitled : name);
    // Cuts at 575 bytes, one less than the buffer size.
    if (title.size() > kTitleBuffer - 1) title.resize(kTitleBuffer - 1);
    return title;
}

void SetTitle(const std::string& name) {
    titleName = name;
    Ws().SetWindowTitle(TitleFor(name));
}

const std::string& TitleName() {
    return titleName;
}

const std::string& ProgramFolder() {
    return programFolder;
}

void SetProgramFolder(const std::string& programPath) {
    const size_t cut = programPath.find_last_of("/\\");
    programFolder = cut == std::string::npos ? programPath : programPath.substr(0, cut + 1);
}

std::string RunningProgramPath() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long path without an error, so a completely filled buffer counts as failure.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace tav
