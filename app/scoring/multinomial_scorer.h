// SPDX-License-Identifier: Apache-2.0
// The multinomial scorer: multiplies each group's score by the probability of every distinct
// token of the essay found in the selected rows, then normalises.
#pragma once

#include <cstdint>
#include <string>

#include "scoring/group_scores.h"
#include "scoring/packed_tokens.h"
#include "scoring/scoring_rows.h"

namespace tav {

// scores holds the priors on entry and the group probabilities given this kind on return.
// explain 1 appends the explanation table to revealing; any other value empties it (both only
// when the essay has tokens of the kind).
void ScoreMultinomial(GroupScores& scores, const std::string& essay, const std::string& condition,
                      int32_t kind, std::string& revealing, int32_t explain);

// The product from rows held in memory, as the select for the essay's IN list returns them:
// each selected row of an essay token once, in token order (the order of the database's index
// on Vocab), rows not recomputed (a p of 0) left out; then normalised.
void MultiplyRows(GroupScores& scores, const ScoringRows& rows,
                  const std::vector<std::string>& tokens);
void MultiplyRows(GroupScores& scores, const ScoringRows& rows, const PackedTokens& tokens);

}  // namespace tav
