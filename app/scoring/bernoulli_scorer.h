// The multivariate Bernoulli scorer: runs over the whole selected vocabulary, multiplying each
// group's score by p for tokens present in the essay and by 1 - p for absent ones. The
// vocabulary is read once per selection and held until the "zap" call clears it.
#pragma once

#include <cstdint>
#include <string>

#include "scoring/group_scores.h"
#include "scoring/scoring_rows.h"

namespace tav {

// As the multinomial scorer; the essay text "zap" (any case) clears every vocabulary cache and
// leaves scores and revealing alone.
void ScoreBernoulli(GroupScores& scores, const std::string& essay, const std::string& condition,
                    int32_t kind, std::string& revealing, int32_t explain);

// The essay text that clears the caches: "zap" in any case.
bool IsZapText(const std::string& text);

// The product over the whole vocabulary for an essay's tokens, renormalised after every token,
// then normalised.
void BernoulliProduct(GroupScores& scores, const ScoringRows& vocabulary,
                      const std::vector<std::string>& tokens);

// Number of vocabularies held (for tests and the benchmark).
int BernoulliCacheCount();

}  // namespace tav
