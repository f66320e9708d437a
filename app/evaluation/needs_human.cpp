// SPDX-License-Identifier: Apache-2.0
#include "evaluation/needs_human.h"

#include <algorithm>
#include <cstdlib>

#include "evaluation/bootstrap.h"

namespace tav {

// Decides which essays a human should look at and why. LengthRangeOf turns the training essays'
// word counts into limits, NeedsHumanFlags tests one essay against them and the other settings,
// and FlagEssays does so for a whole run. A limit left empty, as without training essays, switches
// its length test off.
LengthRange LengthRangeOf(std::vector<int64_t> words, const NeedsHumanSettings& s) {
    LengthRange r;
    if (words.empty()) return r;
    std::vector<double> sorted(words.begin(), words.end());
    std::sort(sorted.begin(), sorted.end());
    // The settings hold percentiles as 0..100 and Quantile is given a share: 1 becomes 0.01.
    r.shortest = Quantile(sorted, s.lowPercentile / 100);
    r.longest = Quantile(sorted, s.highPercentile / 100);
    return r;
}

// One pass: 0.5, 0.3, 0.2 give 0.2; a tie for the top gives 0, as does an empty list.
double Margin(const std::vector<double>& p) {
    double first = 0, second = 0;
    for (double v : p) {
        if (v > first) {
            second = first;
            first = v;
        } else if (v > second) {
            second = v;
        }
    }
    return first - second;
}

uint32_t NeedsHumanFlags(const ScoredEssay& e, const NeedsHumanSettings& s,
                         const LengthRange& range, std::optional<int32_t> human) {
    uint32_t flags = 0;
    // An essay without a predicted group gets this flag whatever its margin; a margin equal to the
    // minimum does not.
    if (e.predicted < 1 || Margin(e.probabilities) < s.minMargin) flags |= kLowMargin;
    // No share exists for zero kept words, and negative counts are left untested.
    if (e.keptWords > 0 && e.knownWords >= 0 &&
        static_cast<double>(e.knownWords) / static_cast<double>(e.keptWords) < s.minKnown) {
        flags |= kFewKnownWords;
    }
    if (e.keptWords >= 0) {
        const double words = static_cast<double>(e.keptWords);
        if (range.shortest && words < *range.shortest) flags |= kTooShort;
        if (range.longest && words > *range.longest) flags |= kTooLong;
    }
    if (human && *human > 0 && e.predicted > 0 && std::abs(*human - e.predicted) >= s.discrepancy)
        flags |= kDiscrepancy;
    return flags;
}

std::string FlagsText(uint32_t flags) {
    // A name's place is its flag's bit: flags 5 (1 + 4) read "low-margin+too-short".
    static const char* const names[] = {"low-margin", "few-known-words", "too-short", "too-long",
                                        "discrepancy"};
    std::string s;
    for (int i = 0; i < 5; ++i) {
        if (flags & (1u << i)) s += (s.empty() ? "" : "+") + std::string(names[i]);
    }
    return s;
}

NeedsHumanList FlagEssays(const ScoringRunRecord& run, const NeedsHumanSettings& s,
                          const LengthRange& range,
                          const std::vector<std::optional<int32_t>>& human) {
    NeedsHumanList list;
    list.settings = s;
    list.range = range;
    for (std::size_t i = 0; i < run.essays.size(); ++i) {
        const uint32_t flags =
            NeedsHumanFlags(run.essays[i], s, range, i < human.size() ? human[i] : std::nullopt);
        // Zeros are stored too, so that the index stays the essay's place in the run.
        list.flags.push_back(flags);
        if (flags == 0) continue;
        list.flagged.push_back({i, flags});
        for (int f = 0; f < 5; ++f) {
            // An essay with two flags counts under both, so the counts can add up to more than the
            // flagged essays.
            if (flags & (1u << f)) ++list.counts[f];
        }
    }
    return list;
}

}  // namespace tav
