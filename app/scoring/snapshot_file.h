// SPDX-License-Identifier: Apache-2.0
// The rows a set run scores against, kept in a file beside a SQLite project's database, so
// that the next run with the same model and options reads them at disk speed instead of
// through the driver as text. The file is named by table and kind and holds a key: the
// database file's identity, the select that made the rows, and the model's version for that
// kind with the random stamp every write transaction leaves, as the run's snapshot reads them
// (so a copy of another database, or an older copy put back, never matches). A change made
// outside Tavolin (the sqlite3 shell) that leaves the model row alone is not seen. A file whose
// key differs, whose bytes do not add up or whose index does not fit its rows is never used;
// the rows are then read from the database and the file written again.
#pragma once

#include <cstdint>
#include <string>

#include "scoring/scoring_rows.h"

namespace tav {

// The key for the rows of `select` (table and kind as in it), read in the run's snapshot; ""
// when rows cannot be kept (a server database, no such file, or the key not readable).
std::string SnapshotKey(const std::string& table, int32_t kind, const std::string& select);

// The file for a table's kind beside the project's database.
std::string SnapshotPath(const std::string& table, int32_t kind);

// Fills `rows` from the file when it holds exactly `key`; false otherwise (rows untouched).
bool LoadSnapshotFile(const std::string& path, const std::string& key, ScoringRows& rows);

// Writes the file (by a new file renamed over the old one, so that a reader never sees half of
// it); a folder without the right to write is left alone.
void SaveSnapshotFile(const std::string& path, const std::string& key, const ScoringRows& rows);

// Rows read from a file since the program started (for tests and the benchmark).
int SnapshotFileLoads();

}  // namespace tav
