// SPDX-License-Identifier: Apache-2.0
// The calib rows of a training batch: read many files' rows at a time inside its write
// transaction, and the counted files' records written back many to a statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tav {

// The calib rows of the files a batch is about to count, read many at a time inside its write
// transaction (one query instead of one or two per file).
class CalibLookahead {
  public:
    // The group's selected files in the order the batch reads them.
    CalibLookahead(const std::vector<std::string>& selected, int g);

    // The file's flags (isinwords, isinphrases, isinargs): 1 with a row, 0 without (flags 0),
    // -1 when the query failed. `at` is the file's place in `selected`, from which the next
    // files' rows are read along with it.
    int Flags(std::size_t at, double flags[3]);
    // As DigestDiffers, from the row Flags read for the file.
    int DigestDiffers(std::size_t at, const std::string& digest);
    // For a file without a row: the group's record of the same essay (by digest) whose file is
    // gone, moved to this path inside the open transaction, with its flags. 1 when one was
    // moved, 0 when there is none, -1 when a statement failed.
    int MovedRecord(std::size_t at, const std::string& digest, double flags[3]);

  private:
    struct Row {
        double flags[3] = {};
        std::string digest;
    };
    bool Load(std::size_t at);

    const std::vector<std::string>& selected_;
    int g_;
    std::size_t loadedFrom_ = 0, loadedTo_ = 0;  // selected_[from, to) are read
    std::unordered_map<std::string, Row> rows_;
};

// For an essay at `path` without a record: a record of the same essay (by digest) in group g
// (any group of `groups` when g is 0) whose file is gone is moved to `path`, inside the open
// transaction. 1 when one was moved, 0 when there is none, -1 when a statement failed.
int FollowMovedRecord(const std::string& path, int g, const std::string& digest, int groups = 5);

// A counted file's calib record: updated when the file has a row, inserted when not.
struct CalibRecord {
    std::string path;
    bool hasRow = false;
    std::string digest;
};
// Writes the records of a batch's files for the kind, many in one statement.
bool RecordCounted(const std::vector<CalibRecord>& files, int g, int32_t kind);

// Whether an essay's digest (`EssayDigest` of its bytes) differs from the one calib keeps of what
// was counted for group g: 1 they differ, 0 they match or calib has none (trained before it kept
// digests), -1 the query failed.
int DigestDiffers(const std::string& path, int g, const std::string& digest);

}  // namespace tav
