// SPDX-License-Identifier: Apache-2.0
// The pool of unscored essays that the teacher's loop ranks: read once from a folder (at any
// depth), without the essays whose bytes are trained already, and scored against one snapshot
// of the model each time the model changes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scoring/essay_ranking.h"
#include "scoring/group_scores.h"
#include "scoring/scoring_snapshot.h"

namespace tav {

struct PoolEssay {
    std::string path;
    std::string bytes;  // the file's, whose digest tells whether it is trained
    std::string text;   // the essay as scoring reads it (decoded under the unicode rules)
};

// Reads every file below `folder` (sorted by path); files that cannot be read are named in
// `unread`. False when the folder cannot be listed.
bool ReadEssayPool(const std::string& folder, std::vector<PoolEssay>& pool,
                   std::vector<std::string>& unread);

// Leaves out the essays whose bytes some file trained for words has. False when the database
// failed.
bool DropTrainedEssays(std::vector<PoolEssay>& pool);

// The pool scored: probabilities (entries 1..n) and telling tokens per essay.
struct PoolScores {
    std::vector<GroupScores> scores;
    std::vector<std::vector<std::string>> telling;
};
inline constexpr std::size_t kTellingTokens = 25;
void ScorePool(const std::vector<PoolEssay>& pool, const ScoringSnapshot& snapshot,
               PoolScores& scored);

// What every ranking does: recomputes the probabilities of the coded kinds where they are
// stale, loads `snapshot`, scores the pool and ranks it. False (the user has been told) when
// the database failed.
bool RankEssayPool(const std::vector<PoolEssay>& pool, RankStrategy strategy, std::size_t count,
                   ScoringSnapshot& snapshot, PoolScores& scored, std::vector<RankedEssay>& ranked);

}  // namespace tav
