// SPDX-License-Identifier: Apache-2.0
// Statements whose failure would change a result. A failing one records the database's message
// once; the run that sent it (recomputation, scoring, statistics, top tokens) then stops with
// that message instead of reporting from empty data.
#pragma once

#include <cstdint>
#include <string>

#include "project/database_failure.h"

namespace tav {

// Runs `sql` at once on database 1, `statement`. True when the database accepted it (an UPDATE
// that touches no row included); otherwise the first failure since the last TakeDatabaseFailure
// keeps its message.
bool RunChecked(int32_t statement, const std::string& sql);

// Fetches the next row on database 1, `statement`: true for a row; false at the end of the
// data, and on a failure, which is recorded like a statement's.
bool FetchChecked(int32_t statement);

// Records the failure of a statement sent otherwise (the library's error records since the
// caller cleared them give the message), unless one is recorded already.
void RecordDatabaseFailure();

// Whether a checked statement or fetch has failed since the last TakeDatabaseFailure.
bool DatabaseFailed();

// The recorded message ("" when nothing failed); clears the record.
std::string TakeDatabaseFailure();

// The failure of the statement that has just failed: the recorded one when a checked statement
// recorded it (which clears the record), else the library's error records.
DatabaseFailure TakeStatementFailure();

}  // namespace tav
