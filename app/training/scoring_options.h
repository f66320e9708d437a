// SPDX-License-Identifier: Apache-2.0
// The program-wide scoring and recalculation options, in memory only. The options dialog fills
// it; the recomputation and the scorers read it. Members start at the values the program starts
// with (multinomial model, words, every include flag on).
#pragma once

#include <cstdint>
#include <string>

namespace tav {

struct ScoringOptions {
    int32_t What = 0;     // 1 trial, 2 train, 3 new, 4 one essay; 0 before the first run
    int32_t Model = 1;    // 1 multinomial, 2 multivariate Bernoulli
    int32_t Stemmed = 0;  // exactly 1 selects the stemmed table; training uses 2 for unstemmed
    int32_t StopWords = 1;
    int32_t CommonWords = 1;
    int32_t RareTokens = 1;
    int32_t LowInfoTokens = 1;
    int32_t Words = 1;
    int32_t Phrases = 0;
    int32_t Arguments = 0;
    int32_t ShowErrors = 0;
    int32_t LogAll = 0;
    std::string OneEssayText;
};

// The one instance of the process.
inline ScoringOptions gScoringOptions;

}  // namespace tav
