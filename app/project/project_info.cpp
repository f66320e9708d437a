// SPDX-License-Identifier: Apache-2.0
#include "project/project_info.h"

namespace tav {

// Old folders and priors are dropped: incats 3 gives four fresh entries, 0 or less leaves just
// index 0.
void ResetGroups(ProjectInfo& project, int16_t incats) {
    project.incats = incats;
    const size_t size = incats > 0 ? static_cast<size_t>(incats) + 1 : 1;
    project.path2train.assign(size, std::string());
    project.path2trial.assign(size, std::string());
    project.priors.assign(size, 0.0);
}

}  // namespace tav
