// SPDX-License-Identifier: Apache-2.0
// new and edit refuse a training or trial folder that does not exist: a mistyped one would be
// trained or scored from as an empty folder. --create-folders lets them be made instead.
#pragma once

#include <optional>

#include "cli/arguments.h"
#include "project/project_info.h"

namespace cli {

// Names each missing training or trial folder of `project` and gives status 1, unless
// --create-folders was given; then `make` creates them here (new makes them with the project).
std::optional<int> RefuseMissingFolders(const tav::ProjectInfo& project, const ParsedArgs& parsed,
                                        bool make);

}  // namespace cli
