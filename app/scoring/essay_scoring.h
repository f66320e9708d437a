// SPDX-License-Identifier: Apache-2.0
// Scoring one essay text over every coded token kind: each kind starts from the priors, the
// model's scorer gives the group probabilities for that kind, and the kinds' results are
// multiplied and normalised into the essay's final group probabilities.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scoring/group_scores.h"

namespace tav {

// Kinds a file may be scored for; a Train run passes the file's calib flags, others all 1.
using KindFlags = std::array<int32_t, 4>;  // [1] words, [2] phrases, [3] arguments
inline constexpr KindFlags kAllKinds{0, 1, 1, 1};

// The priors of the open project as a group score array.
GroupScores PriorScores();

// The essay's group probabilities (entries 1..n). All entries 0 means no prediction is possible.
GroupScores ScoreEssayText(const std::string& text, int32_t explain, const KindFlags& fileKinds,
                           std::string& revealing);

// The model's scorer (Model 1 multinomial, anything else Bernoulli).
void RunScorer(GroupScores& scores, const std::string& text, const std::string& condition,
               int32_t kind, std::string& revealing, int32_t explain);

// Clears the Bernoulli scorer's vocabularies.
void ZapVocabularies();

// The table of the essay's most telling tokens, as the one-essay report shows it, under the
// options of the last run; empty when nothing is trained or the database failed.
std::string RevealingTokens(const std::string& essay);

// Set runs: the most probable group, the lower one on a tie; 0 when none is above 0.
int32_t PredictedGroup(const GroupScores& scores);

// One essay: the winner must beat an even split 1/n strictly; 0 = no verdict.
int32_t OneEssayWinner(const GroupScores& scores);

}  // namespace tav
