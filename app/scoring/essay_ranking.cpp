// SPDX-License-Identifier: Apache-2.0
#include "scoring/essay_ranking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tav {
namespace {

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string Between(const RankedEssay& e) {
    return " between groups " + std::to_string(e.predicted) + " and " + std::to_string(e.runnerUp);
}

}  // namespace

// An unknown name leaves `strategy` unchanged.
bool ParseRankStrategy(const std::string& name, RankStrategy& strategy) {
    if (name == "margin") {
        strategy = RankStrategy::Margin;
    } else if (name == "entropy") {
        strategy = RankStrategy::Entropy;
    } else if (name == "diverse") {
        strategy = RankStrategy::Diverse;
    } else {
        return false;
    }
    return true;
}

const char* RankStrategyName(RankStrategy strategy) {
    switch (strategy) {
        case RankStrategy::Entropy:
            return "entropy";
        case RankStrategy::Diverse:
            return "diverse";
        default:
            return "margin";
    }
}

// Finds the top two groups in one pass. For 0.2, 0.5, 0.3 group 2 displaces group 1, which becomes
// runner-up until group 3 beats it; the margin is 0.5 - 0.3 = 0.2 and the entropy about 1.030.
RankedEssay EssayFigures(std::size_t index, const GroupScores& scores) {
    RankedEssay e;
    e.index = index;
    // Starting below 0 lets a group with probability 0 still take a place.
    long double best = -1, second = -1;
    for (std::size_t g = 1; g < scores.size(); ++g) {
        const long double p = scores[g];
        if (p > best) {
            second = best;
            e.runnerUp = e.predicted;
            best = p;
            e.predicted = static_cast<int32_t>(g);
        } else if (p > second) {
            second = p;
            e.runnerUp = static_cast<int32_t>(g);
        }
        // A zero term counts as 0; computing it would give 0 times minus infinity, a NaN that
        // would upset the sort by entropy.
        if (p > 0) e.entropy -= static_cast<double>(p * std::log(p));
    }
    // No prediction at all (nothing of the essay is known): as unsure as can be.
    if (best <= 0) {
        e.predicted = 0;
        e.margin = 0;
        // ln n is the entropy of an even split over n groups, the largest possible, so such an
        // essay sorts to the front under either measure.
        e.entropy = scores.size() > 1 ? std::log(static_cast<double>(scores.size() - 1)) : 0;
        return e;
    }
    // With a single group `second` is still -1, and the clamp makes the margin the probability
    // itself instead of one more.
    e.margin = static_cast<double>(best - std::max<long double>(second, 0));
    return e;
}

// Walks both lists once, which is right only if each is sorted and free of duplicates. {a, b, c}
// and {b, c, d} share 2 of 3 + 3 - 2 = 4 tokens, giving 0.5, below kNearCopy.
double TokenOverlap(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // Avoids 0 / 0, and means two essays without telling tokens are not taken for near-copies.
    if (a.empty() && b.empty()) return 0;
    std::size_t common = 0;
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end();) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    return static_cast<double>(common) / static_cast<double>(a.size() + b.size() - common);
}

std::vector<RankedEssay> RankEssays(const std::vector<GroupScores>& scores,
                                    const std::vector<std::vector<std::string>>& tokens,
                                    RankStrategy strategy, std::size_t count) {
    std::vector<RankedEssay> all;
    all.reserve(scores.size());
    // The index is stored before sorting, as it is the only link back to the pool and to `tokens`.
    for (std::size_t i = 0; i < scores.size(); ++i) all.push_back(EssayFigures(i, scores[i]));
    if (strategy == RankStrategy::Entropy) {
        // A stable sort is what keeps equal essays in pool order.
        std::stable_sort(all.begin(), all.end(), [](const RankedEssay& a, const RankedEssay& b) {
            return a.entropy > b.entropy;
        });
        for (RankedEssay& e : all) e.why = "entropy " + Fixed(e.entropy) + " nats";
    } else {
        std::stable_sort(all.begin(), all.end(), [](const RankedEssay& a, const RankedEssay& b) {
            return a.margin < b.margin;
        });
        for (RankedEssay& e : all) {
            e.why =
                e.predicted == 0 ? "no group predicted" : "margin " + Fixed(e.margin) + Between(e);
        }
    }
    // Remembered here because the next line overwrites a count of 0.
    const bool whole = count == 0;
    if (count == 0 || count > all.size()) count = all.size();
    if (strategy != RankStrategy::Diverse) {
        all.resize(count);
        return all;
    }
    // Greedy: the least sure essay first, then each next least sure one that is unlike every
    // essay taken so far. Asked for all, the near-copies follow them, in order.
    std::vector<RankedEssay> batch, alike;
    for (const RankedEssay& e : all) {
        // When all were asked for, the batch can only reach `count` once every essay has been
        // taken, so this does not cut `alike` short.
        if (batch.size() == count) break;
        bool unlike = true;
        // Only essays already in the batch are compared. If B is like A, and C is like B but not
        // like A, then C is still taken.
        for (const RankedEssay& taken : batch) {
            // An essay without an entry in `tokens` counts as unlike the others.
            if (e.index < tokens.size() && taken.index < tokens.size() &&
                TokenOverlap(tokens[e.index], tokens[taken.index]) >= kNearCopy) {
                unlike = false;
                break;
            }
        }
        if (!unlike) {
            alike.push_back(e);
            alike.back().why += "; like an essay ranked before it";
            continue;
        }
        batch.push_back(e);
        if (batch.size() > 1) batch.back().why += "; unlike the essays above it";
    }
    // With a given count the near-copies are dropped, so the batch may be shorter than asked.
    if (whole) batch.insert(batch.end(), alike.begin(), alike.end());
    return batch;
}

}  // namespace tav
