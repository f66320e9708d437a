// SPDX-License-Identifier: Apache-2.0
// Assigning one essay to a score group from the teacher's loop: the essay goes into the group's
// training folder (copied, or moved) and is trained at once for every kind the project has
// trained, in one write batch; the last assignment can be taken back, counts and files alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

struct AssignResult {
    std::string trained;         // the essay's path in the training folder
    std::vector<int32_t> kinds;  // trained for these kinds
    bool copied = false;         // a file was made there (not there already)
};

// Assigns the essay at `source` to group `group` of the open project. The copy takes the
// source's name, or the first free "name-2.ext", "name-3.ext", ... when a different file holds
// that name (a file with the same bytes is taken as the copy); a file already trained is
// refused. False, with nothing changed (no file left behind) and the reason in `why`, when it
// could not be done. The assignment is recorded for UndoLastAssignment.
bool AssignEssay(const std::string& source, int32_t group, bool move, AssignResult& result,
                 std::string& why);

// Takes back the newest recorded assignment: its counts, token rows, calib row and essay count
// go back to what they were, and the copy is removed (a moved essay goes back where it was).
// `undone` receives its path in the training folder and `source`, when given, where it came
// from. False, with the reason in `why`, when there is none or it cannot be taken back
// (untrained by hand since, or the database refused).
bool UndoLastAssignment(std::string& undone, std::string& why, std::string* source = nullptr);

// The kinds the project has trained (any file trained for it), words first; words alone when
// nothing is trained yet. False when the database failed.
bool TrainedKinds(std::vector<int32_t>& kinds);

}  // namespace tav
