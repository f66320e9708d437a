// SPDX-License-Identifier: Apache-2.0
// A batch's counts (TokenCounts, token_batch.h) into the token tables and out of them again, in
// a few set-based statements inside the caller's write transaction, and the essay counts of
// trainsize that go with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "training/known_filter.h"
#include "training/token_batch.h"

namespace tav {

// Adds the counts: known tokens gain v and w, new ones are inserted with them and their stop
// flag. False when a statement failed; the caller rolls the transaction back. With a filter
// that holds every token of the table and kind, only the tokens it perhaps holds are looked
// up; the new ones go into it.
bool AddCounts(const TokenCounts& counts, KnownFilter* filter = nullptr);
// Subtracts the counts from the known tokens, never below 0; unknown tokens are ignored.
bool SubtractCounts(const TokenCounts& counts);
// Deletes the rows of the tokens (of the table and kind) whose counts are all 0: rows that one
// assignment inserted and its undo emptied again. A row that another essay counts into stays.
bool DeleteEmptyRows(const TokenCounts& counts);
// A new token's stop flag: the token, or for a two-word token its first word, else its second
// word, is on the stop-word list.
int StopFlag(const std::string& token);

// Moves trainsize's essay count of group g by `essays` (negative to lower it).
bool AddTrainedEssays(int g, int64_t essays);

// Which of the batch's tokens the table holds for the kind: known[i] for Entries()[i]. Only the
// entries with ask[i] set are looked up (all when ask is empty); the others stay unknown.
bool KnownTokens(const TokenCounts& counts, const std::vector<char>& ask, std::vector<char>& known);

}  // namespace tav
