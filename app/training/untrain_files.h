// SPDX-License-Identifier: Apache-2.0
// Taking trained essays out of the training data again: their tokens are subtracted from both
// tables, their calib flags cleared and their group's essay count lowered, in batches of
// files that each commit as one transaction.
#pragma once

#include <string>
#include <vector>

namespace tav {

// Each entry is two characters (the start of the error list's line) followed by the file's
// path as calib holds it.
// False when the database refused a batch: it is rolled back, and the run stops and says why.
// Also false when any entry was not taken out: unreadable, changed since it was trained
// (calib's digest differs), or left by a cancel; each is named in the report. The count it
// reports is of essays taken out: a file listed twice counts once.
bool UntrainFiles(const std::vector<std::string>& entries);

}  // namespace tav
