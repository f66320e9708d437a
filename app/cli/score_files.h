// SPDX-License-Identifier: Apache-2.0
// The `files` form of tavolin-cli score: gathering the essays named on the command line, and
// scoring them to CSV or JSON once the project is open and the options are set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/session.h"
#include "scoring/score_files.h"

namespace cli {

// Files as given, folders searched through (names matching `glob` when it is not empty), "-"
// for standard input (read now). Returns the exit status to stop with, or nothing.
std::optional<int> CollectEssays(const std::vector<std::string>& paths, const std::string& glob,
                                 std::vector<tav::EssayToScore>& essays);

// Scores them; --csv FILE, --json or CSV on standard output. The exit status.
int ScoreFiles(const ParsedArgs& parsed, const std::vector<tav::EssayToScore>& essays,
               Session& session);

}  // namespace cli
