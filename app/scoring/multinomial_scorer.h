// The multinomial scorer: multiplies each group's score by the probability of every distinct
// token of the essay found in the selected rows, then normalises.
#pragma once

#include <cstdint>
#include <string>

#include "scoring/group_scores.h"

namespace tav {

// scores holds the priors on entry and the group probabilities given this kind on return.
// explain 1 appends the explanation table to revealing; any other value empties it (both only
// when the essay has tokens of the kind).
void ScoreMultinomial(GroupScores& scores, const std::string& essay, const std::string& condition,
                      int32_t kind, std::string& revealing, int32_t explain);

}  // namespace tav
