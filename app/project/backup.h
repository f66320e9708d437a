// The quick back-up offered before destructive commands: a copy of the database file named
// path2root + sname + n + ".db" with the smallest free n.
#pragma once

#include <string>

#include "project/project_info.h"

namespace tav {

// The first back-up name that does not exist yet (n = 0, 1, 2, ...).
std::string NextBackupFile(const ProjectInfo& project);

// Asks whether to back up; on Yes copies the database and tells where. Returns kIdYes, kIdNo or
// kIdCancel; callers abandon their command on kIdCancel.
int OfferBackup();

}  // namespace tav
