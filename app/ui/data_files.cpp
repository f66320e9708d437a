#include "ui/data_files.h"

#include <filesystem>

#include "ui/shell_state.h"

namespace tav {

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
        std::string(TAVOLIN_BUILD_DATA_DIR) + "/" + name,
    };
    for (const std::string& candidate : candidates) {
        std::error_code ec;
        if (!candidate.empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace tav
