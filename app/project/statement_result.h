// SPDX-License-Identifier: Apache-2.0
// What a statement did, in the three outcomes the program tells apart: done, done without
// touching a row (a DELETE or UPDATE that matched nothing answers SQL_NO_DATA), and failed;
// and the running of one statement at once on database 1 that gives it. A failure's reason is
// read from the library's records by database_failure.h.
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

// The database accepted the statement: "no rows" is success unless the caller needs a row.
inline bool Accepted(StatementResult result) {
    return result != StatementResult::Failed;
}

}  // namespace tav
