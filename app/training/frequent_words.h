// SPDX-License-Identifier: Apache-2.0
// The frequent words that make arguments: read from a token table into memory once, so that
// training and scoring build an essay's arguments without a lookup per essay, or looked up
// for one essay's words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/arguments.h"

namespace tav {

// Replaces `frequent` with the table's frequent words; false when the database failed.
bool LoadFrequentWords(const std::string& table, FrequentWords& frequent);

// For the m frequent words r1..rm the query returns: ri + " " + rj for i < j, in the order
// i = 1..m-1, j = i+1..m. Nothing when there are no kept words or the query fails.
std::vector<std::string> FindArguments(const std::vector<std::string>& keptWords,
                                       std::string_view table);

}  // namespace tav
