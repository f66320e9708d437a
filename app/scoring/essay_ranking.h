// SPDX-License-Identifier: Apache-2.0
// Which unscored essays are most worth scoring by hand next: the ones the model is least sure
// of, by the margin between its two most probable groups or by the entropy of its
// probabilities, or (diverse) by margin while keeping near-copies out of one batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scoring/group_scores.h"

namespace tav {

enum class RankStrategy { Margin, Entropy, Diverse };

// "margin", "entropy", "diverse"; false for anything else.
bool ParseRankStrategy(const std::string& name, RankStrategy& strategy);
const char* RankStrategyName(RankStrategy strategy);

struct RankedEssay {
    std::size_t index = 0;  // in the pool
    int32_t predicted = 0;  // most probable group (0: no prediction)
    int32_t runnerUp = 0;   // the next most probable
    double margin = 0;      // p(predicted) - p(runner-up)
    double entropy = 0;     // -sum p ln p, in nats
    std::string why;        // why it was chosen, in words
};

// One pool essay's figures from its probabilities (entries 1..n).
RankedEssay EssayFigures(std::size_t index, const GroupScores& scores);

// Essays whose telling tokens overlap this much (Jaccard) or more are near-copies.
inline constexpr double kNearCopy = 0.6;
// The share of two token sets that they have in common (0 when both are empty).
double TokenOverlap(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The first `count` essays to score next (all when count is 0), best first; ties go to the
// earlier essay of the pool. `tokens[i]` are essay i's telling tokens, distinct and sorted; only
// the diverse strategy reads them (and may then give fewer than `count`, all unlike; asked for
// all, it gives the near-copies after the unlike ones).
std::vector<RankedEssay> RankEssays(const std::vector<GroupScores>& scores,
                                    const std::vector<std::vector<std::string>>& tokens,
                                    RankStrategy strategy, std::size_t count);

}  // namespace tav
