// SPDX-License-Identifier: Apache-2.0
#include "ui/data_files.h"

#include <filesystem>

#include "ui/shell_state.h"

namespace tav {

namespace {

// A program run from the build tree (the build's top folder or one or two levels below it,
// where CMakeCache.txt marks the top) finds the files in the build's data folder. Found from
// the program's own place, so no build path is compiled into the programs.
std::string BuildTreeDataFile(const std::string& folder, const std::string& name) {
    if (folder.empty()) return {};
    std::string up = folder;
    for (int level = 0; level <= 2; ++level, up += "../") {
        std::error_code ec;
        if (std::filesystem::is_regular_file(up + "CMakeCache.txt", ec)) {
            return std::filesystem::path(up + "data/" + name).lexically_normal().string();
        }
    }
    return {};
}

}  // namespace

std::string FindDataFile(const std::string& name) {
    // The command line never sets the program folder; its own path tells the same.
    std::string folder = ProgramFolder();
    if (folder.empty()) {
        const std::string self = RunningProgramPath();
        const size_t cut = self.find_last_of('/');
        if (cut != std::string::npos) folder = self.substr(0, cut + 1);
    }
    const std::string candidates[] = {
        folder.empty() ? std::string() : folder + name,
        folder.empty() ? std::string() : folder + TAVOLIN_DATA_FROM_BIN + "/" + name,
        std::string(TAVOLIN_DATA_DIR) + "/" + name,
        BuildTreeDataFile(folder, name),
    };
    for (const std::string& candidate : candidates) {
        std::error_code ec;
        if (!candidate.empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace tav
