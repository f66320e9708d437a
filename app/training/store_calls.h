// The token store's calls into odelix: every statement goes to database 1, statement 1 and runs
// at once. Counting statements and the time spent in the library here gives the training
// benchmark its profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

struct StoreCallStats {
    int64_t statements = 0;
    int64_t libraryNanos = 0;  // inside odelix and the driver
    // By kind of statement: 0 queries, 1 updates, 2 inserts, 3 transaction ends.
    int64_t count[4] = {};
    int64_t nanos[4] = {};
};

StoreCallStats& StoreStats();

// Runs a statement; true when the database accepted it.
bool RunStoreSql(const std::string& sql);

// Runs a query and collects column 1 of every row, unchanged and whole (never through the
// display-text getter). `longest` is the longest text the column can hold; the library's
// automatic buffers are raised to it for this query. False when the query or a fetch fails.
bool QueryTexts(const std::string& sql, size_t longest, std::vector<std::string>& texts);

// Runs a query and reads the first row's columns 1..count as numbers (0 when there is none).
// Returns 1 when a row was read, 0 when there was no row, -1 when the query failed.
int QueryRow(const std::string& sql, int count, double* values);

// Per-file transactions: autocommit off while a run writes, one commit per finished file.
void BeginFileTransactions();
bool CommitFile();
void RollbackFile();
void EndFileTransactions();

}  // namespace tav
