// SPDX-License-Identifier: Apache-2.0
// The files a project keeps for itself (its project file, database with its journals, log,
// scoring logs and kept scoring rows), which no output a command is asked to write may replace.
#pragma once

#include <string>
#include <vector>

#include "project/project_info.h"

namespace tav {

// What `output` would overwrite of the project ("the project's database", ...), or "" when it
// names none of its files and none of `essays`.
std::string OwnFileAt(const std::string& output, const ProjectInfo& project,
                      const std::string& projectFile, const std::vector<std::string>& essays = {});

}  // namespace tav
