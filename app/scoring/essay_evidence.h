// SPDX-License-Identifier: Apache-2.0
// The evidence of a verdict in the essay's own words: each kept word the model scores (and each
// phrase, when phrases are scored) with the group it favours most and how strongly, as the
// log-odds of that group against the essay's runner-up (against the predicted group when the
// word favours the runner-up itself). Also the essay's most telling tokens, which tell
// near-copies apart from unlike essays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scoring/essay_ranking.h"
#include "scoring/scoring_snapshot.h"

namespace tav {

struct EvidenceSpan {
    std::size_t offset = 0;  // bytes into the essay text
    std::size_t length = 0;
    int32_t kind = 1;     // 1 word, 2 phrase
    int32_t group = 0;    // the group it favours most
    double strength = 0;  // natural log-odds, at least 0
    std::string token;
};

// The spans in text order (a phrase after the word it starts with). `predicted` and `runnerUp`
// are the essay's two most probable groups (0 when unknown).
std::vector<EvidenceSpan> EssayEvidence(const std::string& text, const ScoringSnapshot& snapshot,
                                        int32_t predicted, int32_t runnerUp);

// The essay's `most` distinct word tokens that separate the groups most (largest ratio of
// their highest to their lowest probability), sorted by byte value.
std::vector<std::string> TellingTokens(const std::string& text, const ScoringSnapshot& snapshot,
                                       std::size_t most);

// One essay's verdict with its evidence: probabilities, the predicted group, the runner-up and
// the margin, and the spans.
struct EssayExplanation {
    GroupScores scores;
    RankedEssay figures;
    std::vector<EvidenceSpan> spans;
};
EssayExplanation ExplainEssay(const std::string& bytes, const ScoringSnapshot& snapshot);

// The model under the current scoring options, its probabilities recomputed where stale, as
// every scoring reads it. False (the user has been told) when the database failed.
bool LoadScoringModel(ScoringSnapshot& snapshot);

}  // namespace tav
