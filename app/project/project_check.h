// SPDX-License-Identifier: Apache-2.0
// Checks of a project file's values that scoring depends on, made when the file is read, so
// that a hand-edited file is refused with its line named instead of failing deep in a run.
#pragma once

#include <string>

#include "project/project_info.h"

namespace tav {

// "" when the file's priors (of groups 1..incats, as read into `project`) are each within
// [0, 1] and add up to 1; otherwise the problem, naming the file and the line.
std::string PriorsProblem(const std::string& path, const ProjectInfo& project);

}  // namespace tav
