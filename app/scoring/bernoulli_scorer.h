// SPDX-License-Identifier: Apache-2.0
// The multivariate Bernoulli scorer: each group's score is multiplied by p for the vocabulary's
// tokens present in the essay and by 1 - p for the absent ones. The product over the absent
// tokens is formed once per vocabulary (as logarithms), so an essay costs its own tokens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scoring/group_scores.h"
#include "scoring/packed_tokens.h"
#include "scoring/scoring_rows.h"

namespace tav {

// As the multinomial scorer; the essay text "zap" (any case) clears every vocabulary cache and
// leaves scores and revealing alone.
void ScoreBernoulli(GroupScores& scores, const std::string& essay, const std::string& condition,
                    int32_t kind, std::string& revealing, int32_t explain);

// The essay text that clears the caches: "zap" in any case.
bool IsZapText(const std::string& text);

// A vocabulary's Bernoulli terms in logarithms: per group the sum of log(1 - p) over every row
// as if no token were present, and per row what its presence changes, log p - log(1 - p).
// A factor that is not strictly between 0 and 1 is left out, as the row-by-row product leaves
// it out. The results lie within 1e-9 of that product's (BernoulliProductExact).
class BernoulliTerms {
  public:
    BernoulliTerms() = default;
    explicit BernoulliTerms(const ScoringRows& vocabulary);

    // Multiplies the scores (the priors) by the vocabulary's product for the essay's tokens
    // and normalises them.
    void Score(GroupScores& scores, const ScoringRows& vocabulary,
               const std::vector<std::string>& tokens) const;
    void Score(GroupScores& scores, const ScoringRows& vocabulary,
               const PackedTokens& tokens) const;

  private:
    template <class Tokens>
    void ScoreTokens(GroupScores& scores, const ScoringRows& vocabulary,
                     const Tokens& tokens) const;

    int stride_ = 6;  // the vocabulary's groups + 1
    std::array<long double, 6> absent_{};
    std::vector<long double> present_;  // stride_ values per row, [0] unused
};

// The product over the whole vocabulary row by row, renormalised after every row, then
// normalised: the reference the terms are held to.
void BernoulliProductExact(GroupScores& scores, const ScoringRows& vocabulary,
                           const std::vector<std::string>& tokens);

// Number of vocabularies held (for tests and the benchmark).
int BernoulliCacheCount();

}  // namespace tav
