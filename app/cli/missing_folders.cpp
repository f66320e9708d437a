// SPDX-License-Identifier: Apache-2.0
#include "cli/missing_folders.h"

#include <filesystem>

#include "cli/cli_window_system.h"
#include "cli/exit_codes.h"
#include "commands/new_project.h"

namespace cli {

// Turns the list of missing folders into a go-ahead, nullopt, or an exit status, and names all of
// them before refusing, so that the user can correct them in one go.
std::optional<int> RefuseMissingFolders(const tav::ProjectInfo& project, const ParsedArgs& parsed,
                                        bool make) {
    const std::vector<std::string> missing = tav::MissingFolders(project);
    if (missing.empty()) return std::nullopt;
    if (!parsed.Has("--create-folders")) {
        for (const std::string& folder : missing) Message("no such folder: " + folder);
        Message("give --create-folders to create the missing folders");
        return kExitUserMustAct;
    }
    for (const std::string& folder : missing) {
        std::error_code ec;
        // create_directories also returns false when the folder already exists, for instance as
        // the parent of one made earlier in this loop, so only a set ec counts as failure.
        if (make && !std::filesystem::create_directories(folder, ec) && ec) {
            Message("the folder " + folder + " could not be created: " + ec.message());
            return kExitUserMustAct;
        }
    }
    return std::nullopt;
}

}  // namespace cli
