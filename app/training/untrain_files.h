// Taking trained essays out of the training data again: their tokens are subtracted from both
// tables, their calib flags cleared and their group's essay count lowered, one transaction
// per file.
#pragma once

#include <string>
#include <vector>

namespace tav {

// Each entry is two characters (the start of the error list's line) followed by the file's
// path as calib holds it.
void UntrainFiles(const std::vector<std::string>& entries);

}  // namespace tav
