// SPDX-License-Identifier: Apache-2.0
// What a set run scores against, read once after recomputation: for every coded token kind the
// rows that the selection condition and the low-information cut select (the database applies
// them, so every filter compares exactly as the statement's literals say), and the table's
// frequent words that make arguments. Scoring an essay then needs no statement and may run on
// several threads at once; its results equal scoring it with one query per essay and kind.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "scoring/bernoulli_scorer.h"
#include "scoring/essay_prefetch.h"
#include "scoring/essay_scoring.h"
#include "scoring/scoring_rows.h"
#include "text/arguments.h"

namespace tav {

class ScoringSnapshot {
  public:
    // Reads the rows for the current options and project; the probabilities are up to date.
    void Load();

    // As ScoreEssayText with the explain flag 0. Reads only, so threads may share it.
    GroupScores Score(const std::string& text, const KindFlags& fileKinds) const;
    // The same for an essay read ahead (PrepareEssay with Table() and Coded()).
    GroupScores Score(const PreparedEssay& essay, const KindFlags& fileKinds) const;

    // The essay's word tokens and how many of them have a row among the word rows scored
    // with; both -1 when words are not scored.
    struct WordEvidence {
        int64_t kept = -1, known = -1;
    };
    WordEvidence Evidence(const std::string& text) const;
    WordEvidence Evidence(const PreparedEssay& essay) const;

    const std::string& Table() const { return table_; }
    const std::array<bool, 4>& Coded() const { return coded_; }

  private:
    std::vector<std::string> Tokens(const std::string& text, int32_t kind) const;
    // scoreKind(scores, kind) multiplies in the kind's tokens.
    template <class ScoreKind>
    GroupScores Product(const KindFlags& fileKinds, bool zap, const ScoreKind& scoreKind) const;

    int32_t model_ = 1;
    std::array<bool, 4> coded_{};
    std::string table_;
    GroupScores priors_;
    std::array<ScoringRows, 4> rows_;          // by kind 1..3
    std::array<BernoulliTerms, 4> bernoulli_;  // by kind, for the Bernoulli model
    FrequentWords frequent_;                   // word -> its rows among the frequent
};

}  // namespace tav
