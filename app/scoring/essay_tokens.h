// SPDX-License-Identifier: Apache-2.0
// What the scorers need from an essay: its tokens of one kind in the variant of the table in use,
// and the pieces of their select statements (table, low-information cut, IN list).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/wide_text_columns.h"  // the scorers widen their token columns

namespace tav {

// "stem" when the Stemmed option is non-zero, else "run1".
std::string ScoringTable();

// The essay's tokens of the kind (every occurrence), built as training builds them.
std::vector<std::string> EssayTokens(const std::string& essay, int32_t kind,
                                     const std::string& table);

// " AND entropy >  .3" (the signed number after the blank) when LowInfoTokens is 0, else empty.
std::string LowInfoCut();

// "('a','b')": the distinct tokens in first-seen order; the database answers the same rows as
// for the full list with repeats, and long essays send far less text.
std::string EssayInList(const std::vector<std::string>& tokens);

// The columns both scorers read: vocab, sum, p1..p5.
std::string ScorerSelectSql(const std::string& table, const std::string& where);

// Fetches a row (0 next, -1 first) on database 1; true when one came. A failed statement or
// fetch ends a loop as the end of the data does (the end mark alone would never come), and is
// recorded as a checked statement's failure.
bool FetchRow(int32_t statement, int32_t row = 0);

// A token text of a result column, read whole and unchanged (never the display getter, which
// rewrites bytes outside 32..126 and cuts long texts: such a token would never match again).
std::string ColumnToken(int32_t statement, int32_t column);
}  // namespace tav
