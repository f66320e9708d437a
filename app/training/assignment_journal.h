// SPDX-License-Identifier: Apache-2.0
// The record of essays assigned to a group from the teacher's loop, newest last, kept in the
// project folder (sname + ".assign"): what each assignment copied or moved and exactly which
// counts it added, so that undoing it takes back those very counts and the rows it made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

struct AssignedRows {
    std::string table;  // run1 or stem
    int32_t kind = 0;   // 1 words, 2 phrases, 3 arguments
    struct Row {
        std::string token;
        int64_t v = 0, w = 0;
        bool inserted = false;  // the assignment made the row
    };
    std::vector<Row> rows;
};

struct Assignment {
    std::string trained;  // the essay as the group's training folder holds it
    std::string source;   // where it came from (moved from there, or copied)
    int32_t group = 0;
    bool moved = false;
    bool copied = false;  // a file was made in the training folder (not there already)
    std::vector<int32_t> kinds;
    bool calibInserted = false;  // the file had no calib row before
    int calibFlags[3] = {0, 0, 0};
    std::string calibDigest;  // the row's digest before, when it had one
    std::vector<AssignedRows> counts;
};

// The open project's record file.
std::string AssignmentJournalPath();

// Reads every assignment, oldest first; false when the file exists but cannot be read or is
// damaged (an absent file holds none).
bool ReadAssignments(const std::string& path, std::vector<Assignment>& assignments);
// Rewrites the file whole (atomically) with exactly these assignments.
bool WriteAssignments(const std::string& path, const std::vector<Assignment>& assignments);

}  // namespace tav
