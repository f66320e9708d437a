// SPDX-License-Identifier: Apache-2.0
// The ranking of essays to score next from their probabilities alone: margin and entropy order
// with ties kept in pool order, an essay with no prediction ranked as the least sure, and the
// diverse batch that passes over near-copies but keeps them, after the rest, when all are asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scoring/essay_ranking.h"

using namespace tav;

namespace {

GroupScores P(std::vector<long double> p) {
    p.insert(p.begin(), 0);
    return p;
}

std::vector<std::size_t> Order(const std::vector<RankedEssay>& ranked) {
    std::vector<std::size_t> order;
    for (const RankedEssay& e : ranked) order.push_back(e.index);
    return order;
}

TEST(EssayRanking, MarginAndEntropyOrderTheirOwnWays) {
    // Three groups: margin looks at the top two only, entropy at all of them.
    const std::vector<GroupScores> scores = {
        P({.50, .48, .02}),  // small margin, low entropy
        P({.40, .30, .30}),  // larger margin, high entropy
        P({.90, .05, .05}),  // sure
        P({.48, .50, .02}),  // the same margin as 0: pool order decides
        P({0, 0, 0}),        // nothing known: the least sure of all
    };
    EXPECT_EQ(Order(RankEssays(scores, {}, RankStrategy::Margin, 0)),
              (std::vector<std::size_t>{4, 0, 3, 1, 2}));
    EXPECT_EQ(Order(RankEssays(scores, {}, RankStrategy::Entropy, 0)),
              (std::vector<std::size_t>{4, 1, 0, 3, 2}));
    EXPECT_EQ(Order(RankEssays(scores, {}, RankStrategy::Margin, 2)),
              (std::vector<std::size_t>{4, 0}));
    const RankedEssay second = EssayFigures(3, scores[3]);
    EXPECT_EQ(second.predicted, 2);
    EXPECT_EQ(second.runnerUp, 1);
    EXPECT_NEAR(second.margin, .02, 1e-12);
}

TEST(EssayRanking, DiverseKeepsNearCopiesOutOfABatch) {
    const std::vector<GroupScores> scores = {P({.51, .49}), P({.52, .48}), P({.55, .45}),
                                             P({.60, .40})};
    const std::vector<std::vector<std::string>> tokens = {
        {"code", "disk", "memory", "roses"},
        {"code", "disk", "memory", "roses", "soil"},  // 0 with one more: a near-copy
        {"beans", "garden", "water"},
        {"code", "compile", "garden", "water"},
    };
    EXPECT_GE(TokenOverlap(tokens[0], tokens[1]), kNearCopy);
    EXPECT_LT(TokenOverlap(tokens[2], tokens[3]), kNearCopy);
    EXPECT_EQ(Order(RankEssays(scores, tokens, RankStrategy::Diverse, 3)),
              (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(Order(RankEssays(scores, tokens, RankStrategy::Diverse, 0)),
              (std::vector<std::size_t>{0, 2, 3, 1}));
}

TEST(EssayRanking, StrategiesHaveTheirNames) {
    for (const char* name : {"margin", "entropy", "diverse"}) {
        RankStrategy s{};
        ASSERT_TRUE(ParseRankStrategy(name, s));
        EXPECT_STREQ(RankStrategyName(s), name);
    }
    RankStrategy s{};
    EXPECT_FALSE(ParseRankStrategy("random", s));
}

}  // namespace
