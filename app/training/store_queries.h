// SPDX-License-Identifier: Apache-2.0
// The token store's single statements and queries on database 1, statement 1: each timed for the
// store's profile, the window kept answering between them, results read whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "project/statement_result.h"

namespace tav {

// Runs a statement; true when the database accepted it (touching no row included).
bool RunStoreSql(const std::string& sql);
// Runs a statement and tells its outcome, for callers that need a row to be touched; `change`
// for an UPDATE or DELETE, whose "no rows" is also read from the count of rows changed.
StatementResult StoreStatement(const std::string& sql, bool change = false);

// Runs a query and collects column 1 of every row, unchanged and whole (never through the
// display-text getter). `longest` is the longest text the column can hold; the library's
// automatic buffers are raised to it for this query. False when the query or a fetch fails.
bool QueryTexts(const std::string& sql, size_t longest, std::vector<std::string>& texts);
// The same, handing each text to `each` instead of keeping them all.
bool QueryEachText(const std::string& sql, size_t longest,
                   const std::function<void(const std::string&)>& each);

// Runs a query and reads the first row's columns 1..count as numbers (0 when there is none).
// Returns 1 when a row was read, 0 when there was no row, -1 when the query failed.
int QueryRow(const std::string& sql, int count, double* values);

}  // namespace tav
