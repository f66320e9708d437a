// SPDX-License-Identifier: Apache-2.0
// Arguments: pairs of two different words of one essay that are both frequent in the trained
// material (the query that finds them, ArgumentQuery, is built in project/store_sql.h and sent
// by FindArguments, training/frequent_words.h).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tav {

// The arguments of frequent words r1..rm in that order: ri + " " + rj for i < j.
std::vector<std::string> ArgumentPairs(const std::vector<std::string>& frequent);

// A table's frequent words held in memory: each word with its number of rows among them.
using FrequentWords = std::unordered_map<std::string, int>;

// The rows the lookup would return for the kept words, taken from the frequent words in memory:
// the distinct kept words that are frequent, once per row, by byte value (the lookup's ORDER BY
// Vocab; the token tables compare bytes on every engine).
std::vector<std::string> FrequentRows(std::vector<std::string> keptWords,
                                      const FrequentWords& frequent);

// Hands the arguments of rows r1..rm to `piece` in byte order, some `bound` at a time, so that
// an essay with a million arguments never holds them all at once; a run of equal arguments is
// never split between two pieces. False as soon as `piece` answers false.
bool ForEachArgumentPiece(const std::vector<std::string>& rows, std::size_t bound,
                          const std::function<bool(const std::vector<std::string>&)>& piece);

}  // namespace tav
