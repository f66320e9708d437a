// SPDX-License-Identifier: Apache-2.0
#include "scoring/essay_scoring.h"

#include "project/checked_statement.h"
#include "project/project_info.h"
#include "scoring/bernoulli_scorer.h"
#include "scoring/multinomial_scorer.h"
#include "text/store_numbers.h"
#include "training/recompute_probabilities.h"
#include "training/scoring_options.h"
#include "training/token_store.h"

namespace tav {

GroupScores PriorScores() {
    const int32_t groups = gProject.incats;
    GroupScores scores(groups + 1, 0.0L);
    for (int32_t g = 1; g <= groups && g < static_cast<int32_t>(gProject.priors.size()); ++g) {
        scores[g] = gProject.priors[g];
    }
    return scores;
}

namespace {

bool KindCoded(int32_t kind) {
    const ScoringOptions& o = gScoringOptions;
    return kind == 1 ? o.Words != 0 : kind == 2 ? o.Phrases != 0 : o.Arguments != 0;
}

}  // namespace

void RunScorer(GroupScores& scores, const std::string& text, const std::string& condition,
               int32_t kind, std::string& revealing, int32_t explain) {
    if (gScoringOptions.Model == kModelMultinomial) {
        ScoreMultinomial(scores, text, condition, kind, revealing, explain);
    } else {
        ScoreBernoulli(scores, text, condition, kind, revealing, explain);
    }
}

void ZapVocabularies() {
    GroupScores unused(1, 0.0L);
    std::string revealing;
    ScoreBernoulli(unused, "zap", "", 1, revealing, 1);
}

std::string RevealingTokens(const std::string& essay) {
    TakeDatabaseFailure();
    std::string revealing;
    {
        // One snapshot, stale probabilities computed as they are read: the viewer writes nothing.
        const ConsistentReads reads;
        ModelReading model;
        std::vector<int32_t> kinds;
        for (int32_t kind = 1; kind <= 3; ++kind) {
            if (KindCoded(kind)) kinds.push_back(kind);
        }
        if (reads.Failure().empty() && model.Check(kinds)) {
            ScoreEssayText(essay, 1, kAllKinds, revealing);
        } else {
            RecordDatabaseFailure();
        }
        ZapVocabularies();
    }
    return TakeDatabaseFailure().empty() ? revealing : std::string();
}

GroupScores ScoreEssayText(const std::string& text, int32_t explain, const KindFlags& fileKinds,
                           std::string& revealing) {
    const int32_t groups = gProject.incats;
    // The product over kinds is kept in the same extended range as the scores, and rescaled,
    // so that kinds that disagree strongly cannot wipe out every group together.
    GroupScores product(groups + 1, 1.0L);
    product[0] = 0;
    std::string condition;
    for (int32_t kind = 1; kind <= 3; ++kind) {
        if (!KindCoded(kind) || fileKinds[kind] != 1) continue;
        GroupScores scores = PriorScores();
        int32_t k = kind;
        RecomputeProbabilities(condition, k, 1);
        // No condition: nothing is trained (the user has been told), and the groups keep
        // their priors.
        if (condition.empty())
            NormaliseScores(scores);
        else
            RunScorer(scores, text, condition, k, revealing, explain);
        for (int32_t g = 1; g <= groups; ++g) product[g] *= scores[g];
        KeepInRange(product);
    }
    NormaliseScores(product);
    return product;
}

int32_t PredictedGroup(const GroupScores& scores) {
    long double best = 0;
    int32_t winner = 0;
    for (int32_t g = 1; g < static_cast<int32_t>(scores.size()); ++g) {
        if (scores[g] > best) {
            winner = g;
            best = scores[g];
        }
    }
    return winner;
}

int32_t OneEssayWinner(const GroupScores& scores) {
    const int32_t groups = static_cast<int32_t>(scores.size()) - 1;
    if (groups < 1) return 0;
    // An even split computed from the priors can differ from 1/n in the last bits; it still
    // means "no verdict".
    long double best = (1.0L / groups) * (1 + 1e-12L);
    int32_t winner = 0;
    for (int32_t g = 1; g <= groups; ++g) {
        if (scores[g] > best) {
            winner = g;
            best = scores[g];
        }
    }
    return winner;
}

}  // namespace tav
