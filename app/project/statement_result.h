// SPDX-License-Identifier: Apache-2.0
// What a statement did, in the three outcomes the program tells apart: done, done without
// touching a row (a DELETE or UPDATE that matched nothing answers SQL_NO_DATA), and failed.
// Every place whose message or exit status follows a statement's result goes through here.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

enum class StatementResult { Done, NoRows, Failed };

// The outcome of a library return code: 0 and 1 done, 100 no rows, anything else failed.
StatementResult ResultOf(int32_t rc);

// Runs `sql` at once on database 1, `statement`.
StatementResult RunStatement(int32_t statement, const std::string& sql);

// Runs an UPDATE or DELETE at once on database 1, `statement`: also "no rows" when the driver
// answers success but counts no row changed (drivers differ in which of the two they give).
StatementResult RunChange(int32_t statement, const std::string& sql);

// Takes the warnings (SQLSTATE class 01) off the front of the library's error stack while a
// record follows them, so that the failure behind them is the one told and judged: a driver
// may warn of an option it changed (PostgreSQL's of a cursor) long before a statement fails.
void DropLeadingWarnings();

// The database accepted the statement: "no rows" is success unless the caller needs a row.
inline bool Accepted(StatementResult result) {
    return result != StatementResult::Failed;
}

}  // namespace tav
