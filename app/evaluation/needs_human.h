// SPDX-License-Identifier: Apache-2.0
// The flags of essays the machine should not score alone: a low margin between the two most
// probable groups, few of its words known to the model, a length outside what the training
// essays had, and (when a human score is given) a machine score that differs from it by at
// least the discrepancy. Each essay's flags are one word each, joined by "+".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scoring/run_record.h"

namespace tav {

// The settings, with their documented defaults. An essay is flagged when its margin is below
// minMargin, its share of known words below minKnown, its word count below the lowPercentile-th
// or above the highPercentile-th percentile of the training essays', or its machine score at
// least `discrepancy` points from the human one.
struct NeedsHumanSettings {
    double minMargin = 0.10;
    double minKnown = 0.50;
    double lowPercentile = 1;
    double highPercentile = 99;
    int32_t discrepancy = 2;
};

enum NeedsHumanFlag : uint32_t {
    kLowMargin = 1,
    kFewKnownWords = 2,
    kTooShort = 4,
    kTooLong = 8,
    kDiscrepancy = 16,
};

// The words of the training essays at the two percentiles; empty without training essays.
struct LengthRange {
    std::optional<double> shortest, longest;
};
LengthRange LengthRangeOf(std::vector<int64_t> trainingWords, const NeedsHumanSettings& s);

// The top probability minus the second (the top one alone with a single group).
double Margin(const std::vector<double>& probabilities);

// human: the human score to check against (the observed group, or a rating), when there is one.
uint32_t NeedsHumanFlags(const ScoredEssay& essay, const NeedsHumanSettings& s,
                         const LengthRange& range, std::optional<int32_t> human);

// "low-margin+few-known-words"; "" for none.
std::string FlagsText(uint32_t flags);

struct FlaggedEssay {
    std::size_t essay = 0;  // place in the run's essays
    uint32_t flags = 0;
};

struct NeedsHumanList {
    NeedsHumanSettings settings;
    LengthRange range;
    std::vector<uint32_t> flags;          // by place in the run's essays
    std::vector<FlaggedEssay> flagged;    // in run order
    int64_t counts[5] = {0, 0, 0, 0, 0};  // essays raising each flag, in the enum's order
};

// human(i): the human score of the run's essay i, when there is one.
NeedsHumanList FlagEssays(const ScoringRunRecord& run, const NeedsHumanSettings& s,
                          const LengthRange& range,
                          const std::vector<std::optional<int32_t>>& human);

}  // namespace tav
