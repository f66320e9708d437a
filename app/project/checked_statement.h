// SPDX-License-Identifier: Apache-2.0
// Statements whose failure would change a result. A failing one records the database's message
// once; the run that sent it (recomputation, scoring, statistics, top tokens) then stops with
// that message instead of reporting from empty data.
#pragma once

#include <cstdint>
#include <string>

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
// The SQLSTATE and native code of that failure (the message has taken the library's records),
// so that a retry can tell a transient refusal; false when none is recorded.
bool RecordedFailureCode(std::string& state, int32_t& native);

}  // namespace tav
