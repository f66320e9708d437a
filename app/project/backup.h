// SPDX-License-Identifier: Apache-2.0
// The quick back-up offered before destructive commands: a copy of the database, made by the
// engine through the open connection (VACUUM INTO), named path2root + sname + n + ".db" with
// the smallest free n; on a server engine, copies of the four tables made by the engine
// (run1_b<n>, stem_b<n>, calib_b<n>, trainsize_b<n>).
#pragma once

#include <string>

#include "project/project_info.h"

namespace tav {

// The first back-up name that does not exist yet (n = 0, 1, 2, ...).
std::string NextBackupFile(const ProjectInfo& project);

// Asks whether to back up; on Yes copies the database and tells where. Returns kIdYes, kIdNo or
// kIdCancel; callers abandon their command on kIdCancel, which a failed back-up also returns.
int OfferBackup();

}  // namespace tav
