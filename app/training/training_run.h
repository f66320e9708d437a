// SPDX-License-Identifier: Apache-2.0
// Training runs: every score group's training essays of one token kind are counted into both
// token tables, and calib remembers which file was counted for which kind, so a run only
// reads what is new.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// kind 1 word, 2 phrase, 3 argument. Results: the tables, project log lines and pane lines.
// Files are counted in batches, each batch with its calib records in one write transaction.
// False when the database refused a batch: that batch is rolled back, the run stops and says why.
// Also false, after the run, when anything else was not done: a group skipped or cancelled, a
// selected file not read (or, for phrases and arguments, changed since its words were counted).
bool TrainKind(int32_t kind);

// " words", " phrases" or " arguments".
const char* KindText(int32_t kind);

}  // namespace tav
