// SPDX-License-Identifier: Apache-2.0
// Recomputation of probabilities, frequency and information gain in a real token table, and the
// token selection condition the scorers rely on.
#include <cmath>

#include "training/recompute_probabilities.h"
#include "scoring_fixture.h"
#include "ui/headless_window_system.h"

using namespace tav;

namespace {

// The driver hands REAL values over as 15-digit texts.
void ExpectClose(double actual, double expected) {
    // The tolerance is relative, so it scales with the value, and an expected 0 would leave room
    // for an exact match only.
    EXPECT_NEAR(actual, expected, 1e-13 * std::fabs(expected));
}

class RecomputeTest : public ScoringTest {
  protected:
    // The query has no filter on the kind, so a test that reads a token back should give run1 a
    // single row with that Vocab.
    double Column(const std::string& column, const std::string& vocab) {
        return Number("select " + column + " from run1 where Vocab='" + vocab + "'");
    }
};

// The rate clauses turn the summed w into occurrences per 1000 essays. With 120 essays, a token in
// 5 of them has 1000*5/120 = 41.7 and passes the lower bound of 40, while one in 4 has 33.3 and
// does not. Both bounds are strict, so a rate of exactly 40 or 1000 falls outside the selection.
TEST_F(RecomputeTest, ConditionHoldsOneClausePerExcludedClass) {
    RecomputeInputs in;
    in.groups = 3;
    in.essays = 120;
    EXPECT_EQ(TokenSelectionCondition(1, in), "( isword=1 )");
    in.stopWords = 0;
    in.commonWords = 0;
    in.rareTokens = 0;
    in.wkeep = 1;
    in.model = 2;
    EXPECT_EQ(TokenSelectionCondition(3, in),
              "( isarg=1 ) AND (isstop<>1) AND ((1000* (w1+w2+w3)/ 120)< 1000) AND "
              "((1000* (w1+w2+w3)/ 120)> 40) AND keep=1");
}

// The kind goes in by reference and comes back corrected, so a caller that goes on using its
// variable sees 1. The trained sizes are set first to keep this apart from the case where nothing
// is trained.
TEST_F(RecomputeTest, KindZeroOrFourIsRecomputedAsWords) {
    SetTrainsize({1, 1});
    for (int32_t given : {0, 4}) {
        std::string condition;
        int32_t kind = given;
        RecomputeProbabilities(condition, kind, 1);
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(condition, "( isword=1 )");
    }
}

// SetTrainsize is left out on purpose. The in-out condition must come back as it went in, and p1,
// which AddRow does not fill, must still read 0.
TEST_F(RecomputeTest, NothingTrainedLeavesConditionAndTablesAlone) {
    AddRow("run1", "apple", {1, 2});
    std::string condition = "unchanged";
    int32_t kind = 1;
    RecomputeProbabilities(condition, kind, 0);
    EXPECT_EQ(condition, "unchanged");
    ASSERT_EQ(ws.Boxes().size(), 1u);
    EXPECT_EQ(ws.Boxes()[0].text, "Database error. Nothing trained?");
    EXPECT_EQ(ws.Boxes()[0].title, "Tavolin");
    EXPECT_EQ(Column("p1", "apple"), 0);
    EXPECT_EQ(ws.PaneText(), "");
}

TEST_F(RecomputeTest, MultinomialAddOneEstimateOverTheSelection) {
    SetGroups(3);
    SetTrainsize({10, 10, 10});
    // About 300 inserts share one transaction, which spares SQLite a commit for each row.
    Exec("BEGIN");
    AddRow("run1", "token", {4, 0, 1});
    AddRow("run1", "filler", {996, 800, 1199});
    // These rows add nothing to the group totals but bring the vocabulary to 300, so the add-one
    // term shows in the result. The totals are 1000, 800 and 1200, and token in group 1 gets
    // (4+1)/(1000+300).
    for (int i = 0; i < 298; ++i) AddRow("run1", "zero" + std::to_string(i), {0, 0, 0});
    Exec("COMMIT");
    std::string condition;
    int32_t kind = 1;
    RecomputeProbabilities(condition, kind, 0);
    ExpectClose(Column("p1", "token"), 5.0 / 1300);
    ExpectClose(Column("p2", "token"), 1.0 / 1100);
    ExpectClose(Column("p3", "token"), 2.0 / 1500);
    ExpectClose(Column("sum", "token"), 1000.0 * 5 / 30);
    EXPECT_EQ(ws.PaneText(), "Vocabulary size = 300 unstemmed words\r\n");
}

TEST_F(RecomputeTest, BernoulliUsesEssayCountsAndTheGroupCount) {
    SetGroups(3);
    SetTrainsize({10, 10, 10});
    gScoringOptions.Model = 2;
    // The v and w counts differ so that a mix-up would show: w gives 3 essays in the sum, where v
    // would give 27. The w totals are 500, 400 and 600, and the denominator adds the 3 groups, not
    // the vocabulary size.
    AddRow("run1", "token", {9, 9, 9}, {2, 0, 1});
    AddRow("run1", "filler", {0, 0, 0}, {498, 400, 599});
    std::string condition;
    int32_t kind = 1;
    RecomputeProbabilities(condition, kind, 0);
    ExpectClose(Column("p1", "token"), 3.0 / 503);
    ExpectClose(Column("p2", "token"), 1.0 / 403);
    ExpectClose(Column("p3", "token"), 2.0 / 603);
    ExpectClose(Column("sum", "token"), 1000.0 * 3 / 30);
}

// Tokens a and b point at one group each with q = (0.9, 0.1); c says nothing.
TEST_F(RecomputeTest, InformationGainAndTheLowInfoVocabularyCount) {
    SetTrainsize({5, 5});
    // Both groups total 11 and there are 3 tokens, so each denominator is 14. This row gets 9/14
    // and 1/14, which equal priors turn into q = (0.9, 0.1).
    AddRow("run1", "aaaa", {8, 0});
    AddRow("run1", "bbbb", {0, 8});
    AddRow("run1", "cccc", {3, 3});
    gScoringOptions.LowInfoTokens = 0;
    std::string condition;
    int32_t kind = 1;
    RecomputeProbabilities(condition, kind, 0);
    // Two equally likely groups hold 1 bit. The gain is that bit less the 0.469 bits still open
    // once the token is seen.
    const double expected = 1 - (0.9 * std::log2(1 / 0.9) + 0.1 * std::log2(1 / 0.1));
    EXPECT_NEAR(expected, 0.531, 0.0005);
    EXPECT_NEAR(Column("entropy", "aaaa"), expected, 1e-12);
    EXPECT_NEAR(Column("entropy", "bbbb"), expected, 1e-12);
    EXPECT_NEAR(Column("entropy", "cccc"), 0, 1e-12);
    // Token cccc has gain 0, below the project's limit of 0.3, so it drops out of the reported
    // size although its entropy was still written.
    EXPECT_EQ(ws.PaneText(), "Vocabulary size = 2 unstemmed words\r\n");

    gScoringOptions.LowInfoTokens = 1;
    gScoringOptions.Stemmed = 1;
    // With Stemmed set, the recomputation works on the stem table, so the three rows in run1 do
    // not count here. The row is of kind 2 to match the phrases asked for below.
    AddRow("stem", "dddd", {1, 0}, {}, 2);
    kind = 2;
    RecomputeProbabilities(condition, kind, 0);
    EXPECT_EQ(ws.PaneText(),
              "Vocabulary size = 2 unstemmed words\r\nVocabulary size = 1 stemmed phrases\r\n");
}

TEST_F(RecomputeTest, ExcludedRowsKeepTheirEarlierValues) {
    SetTrainsize({5, 5});
    AddRow("run1", "stop", {2, 1}, {}, 1, 1);
    AddRow("run1", "kept", {1, 2});
    AddRow("run1", "more", {3, 2});
    // Gives all three rows a recognisable earlier value, so that a row left alone can be told from
    // one that was rewritten.
    Exec("update run1 set p1=.5, p2=.5");
    gScoringOptions.StopWords = 0;
    std::string condition;
    int32_t kind = 1;
    RecomputeProbabilities(condition, kind, 0);
    EXPECT_EQ(Column("p1", "stop"), .5);
    // Without the stop row the totals are 4 and 4 over 2 tokens, hence (1+1)/(4+2). Had the stop
    // row been counted, the result would be 2/9.
    ExpectClose(Column("p1", "kept"), 2.0 / 6);
    ExpectClose(Column("p2", "kept"), 3.0 / 6);
}

}  // namespace
