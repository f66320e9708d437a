// SPDX-License-Identifier: Apache-2.0
// The teacher's loop behind Train > Score Next: a pool of unscored essays ranked by how unsure
// the model is of them; assigning the essay's group copies and trains it, re-scores and re-ranks
// the pool and updates a held-out estimate of accuracy and QWK (on a sample of the trial
// essays), whose trend says when grading more has stopped paying; Undo takes the last one back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scoring/essay_evidence.h"
#include "scoring/essay_pool.h"
#include "scoring/essay_ranking.h"
#include "scoring/scoring_snapshot.h"

namespace tav {

struct HeldOutEstimate {
    int64_t essays = 0;  // trial essays it was measured on
    std::optional<double> accuracy, qwk;
};

class ScoreNextLoop {
  public:
    // The trial essays the estimate is measured on, at most (spread evenly over each group).
    static constexpr std::size_t kHeldOutEssays = 300;

    // Reads the pool from `folder` (the project's new folder when empty) and the held-out
    // sample, then ranks. False, with the reason in `why`, when it cannot.
    bool Start(const std::string& folder, RankStrategy strategy, std::string& why);

    // The ranked pool, best first (all of it).
    const std::vector<RankedEssay>& Ranked() const { return ranked_; }
    const PoolEssay& Essay(const RankedEssay& e) const { return pool_[e.index]; }
    const GroupScores& Scores(const RankedEssay& e) const { return scored_.scores[e.index]; }
    std::vector<EvidenceSpan> Evidence(const RankedEssay& e) const;
    int32_t Groups() const { return snapshot_.Groups(); }

    // Assigns the essay at `rank` (0 = the first) to `group`: copied into the group's training
    // folder and trained, then the pool is re-ranked and the estimate measured again.
    bool Assign(std::size_t rank, int32_t group, std::string& why);
    // Ranks the pool again by another strategy.
    bool Restrategise(RankStrategy strategy, std::string& why);
    // Takes the last assignment back (also one made before this session) and re-ranks.
    bool Undo(std::string& why);

    int32_t Graded() const { return graded_; }
    // Whether there is an assignment to take back (this session's or an earlier one's).
    bool CanUndo() const { return undoable_ > 0; }
    // Every estimate of the session, the first one before anything was graded.
    const std::vector<HeldOutEstimate>& Estimates() const { return estimates_; }
    // "Graded 3 essays this session. Held-out estimate (120 trial essays): accuracy 81.7 %
    // (+1.7), QWK .712 (+.020)" and, once the last estimates moved less than a point, a hint
    // that grading more is unlikely to help.
    std::string EstimateLine() const;
    bool EstimateSettled() const;
    RankStrategy Strategy() const { return strategy_; }
    const std::string& Folder() const { return folder_; }

  private:
    bool Rerank(std::string& why);

    RankStrategy strategy_ = RankStrategy::Margin;
    std::string folder_;  // the pool's
    std::vector<PoolEssay> pool_;
    std::vector<PoolEssay> heldOut_;
    std::vector<int32_t> heldOutGroups_;
    ScoringSnapshot snapshot_;
    PoolScores scored_;
    std::vector<RankedEssay> ranked_;
    std::vector<HeldOutEstimate> estimates_;
    int32_t graded_ = 0;
    std::size_t undoable_ = 0;
    // Essays assigned this session, newest last: their pool entries come back on Undo.
    std::vector<PoolEssay> assigned_;
};

}  // namespace tav
