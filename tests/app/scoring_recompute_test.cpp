// SPDX-License-Identifier: Apache-2.0
// Recomputation of probabilities, frequency and information gain in a real token table, and the
// token selection condition the scorers rely on.
#include <cmath>
#include <random>

#include "scoring_fixture.h"
#include "training/recompute_probabilities.h"
#include "ui/headless_window_system.h"

using namespace tav;

namespace {

// The driver hands REAL values over as 15-digit texts.
void ExpectClose(double actual, double expected) {
    // The tolerance is relative, far wider than the rounding of a fifteen-digit text, which is at
    // most about 5e-15 of the value. An expected 0 would leave no tolerance at all, so such values
    // are checked with an absolute one.
    EXPECT_NEAR(actual, expected, 1e-13 * std::fabs(expected));
}

class RecomputeTest : public ScoringTest {
  protected:
    // Reads one value from the unstemmed table. The token goes into the SQL between quotes as it
    // stands, so it must not contain a quote itself.
    double Column(const std::string& column, const std::string& vocab) {
        return Number("select " + column + " from run1 where Vocab='" + vocab + "'");
    }
};

TEST_F(RecomputeTest, ConditionHoldsOneClausePerExcludedClass) {
    RecomputeInputs in;
    in.groups = 3;
    in.essays = 120;
    // With the default inputs no class is excluded, and only the clause for the kind remains.
    EXPECT_EQ(TokenSelectionCondition(1, in), "( isword=1 )");
    // Zero means that the class is left out, and each such flag adds its own clause.
    in.stopWords = 0;
    in.commonWords = 0;
    in.rareTokens = 0;
    in.wkeep = 1;
    in.model = 2;
    // The frequency is per 1000 essays and both bounds are strict. With 120 essays, counts adding
    // up to 6 give 50 and pass, 4 give about 33 and fall to the rare bound, and 120 give exactly
    // 1000 and fall to the common one.
    EXPECT_EQ(TokenSelectionCondition(3, in),
              "( isarg=1 ) AND (isstop<>1) AND ((1000* (w1+w2+w3)/ 120)< 1000) AND "
              "((1000* (w1+w2+w3)/ 120)> 40) AND keep=1");
}

TEST_F(RecomputeTest, KindZeroOrFourIsRecomputedAsWords) {
    // Without training sizes the call would stop with the message about nothing trained and leave
    // the condition empty.
    SetTrainsize({1, 1});
    for (int32_t given : {0, 4}) {
        std::string condition;
        int32_t kind = given;
        RecomputeProbabilities(condition, kind, 1);
        // The kind is passed by reference and comes back corrected, so the caller goes on with the
        // kind that was really used.
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(condition, "( isword=1 )");
    }
}

TEST_F(RecomputeTest, NothingTrainedLeavesConditionAndTablesAlone) {
    // The token has counts but the training sizes are not set, and that alone makes the
    // recomputation give up before it touches condition, table or pane.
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

// Each estimate is (count + 1) / (group total + vocabulary). The vocabulary is 300 rows, so group
// 1 gives (4 + 1) / (1000 + 300), group 2 gives 1 / (800 + 300) and group 3 gives 2 / (1200 +
// 300).
TEST_F(RecomputeTest, MultinomialAddOneEstimateOverTheSelection) {
    SetGroups(3);
    SetTrainsize({10, 10, 10});
    // One transaction around the 300 inserts; otherwise SQLite would commit each of them
    // separately.
    Exec("BEGIN");
    AddRow("run1", "token", {4, 0, 1});
    AddRow("run1", "filler", {996, 800, 1199});
    for (int i = 0; i < 298; ++i) AddRow("run1", "zero" + std::to_string(i), {0, 0, 0});
    Exec("COMMIT");
    std::string condition;
    int32_t kind = 1;
    RecomputeProbabilities(condition, kind, 0);
    ExpectClose(Column("p1", "token"), 5.0 / 1300);
    ExpectClose(Column("p2", "token"), 1.0 / 1100);
    ExpectClose(Column("p3", "token"), 2.0 / 1500);
    // Frequency per 1000 essays: 5 counts over the 30 training essays.
    ExpectClose(Column("sum", "token"), 1000.0 * 5 / 30);
    EXPECT_EQ(ws.PaneText(), "Vocabulary size = 300 unstemmed words\r\n");
}

TEST_F(RecomputeTest, BernoulliUsesEssayCountsAndTheGroupCount) {
    SetGroups(3);
    SetTrainsize({10, 10, 10});
    gScoringOptions.Model = 2;
    // The v counts of 9 are there to show up if the wrong columns were read. Group 1 gives (2 + 1)
    // / (500 + 3), where 3 is the number of groups; the vocabulary has only 2 rows.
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
    // Both groups total 11 over 3 tokens, so aaaa gets 9/14 and 1/14, which equal priors turn into
    // 0.9 and 0.1. For cccc both are 4/14, the split is even and the gain is 0.
    SetTrainsize({5, 5});
    AddRow("run1", "aaaa", {8, 0});
    AddRow("run1", "bbbb", {0, 8});
    AddRow("run1", "cccc", {3, 3});
    // With low-information tokens left out, the vocabulary count takes in only those above the
    // lowinfo of 0.3: aaaa and bbbb at 0.531, but not cccc.
    gScoringOptions.LowInfoTokens = 0;
    std::string condition;
    int32_t kind = 1;
    RecomputeProbabilities(condition, kind, 0);
    const double expected = 1 - (0.9 * std::log2(1 / 0.9) + 0.1 * std::log2(1 / 0.1));
    EXPECT_NEAR(expected, 0.531, 0.0005);
    EXPECT_NEAR(Column("entropy", "aaaa"), expected, 1e-12);
    EXPECT_NEAR(Column("entropy", "bbbb"), expected, 1e-12);
    EXPECT_NEAR(Column("entropy", "cccc"), 0, 1e-12);
    EXPECT_EQ(ws.PaneText(), "Vocabulary size = 2 unstemmed words\r\n");

    // Now low-information tokens count again, and Stemmed sends the work to the stem table, whose
    // single phrase is the whole vocabulary. The pane keeps the earlier line and gains a second.
    gScoringOptions.LowInfoTokens = 1;
    gScoringOptions.Stemmed = 1;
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
    // Marks every row, so a row that was recomputed can be told from one that was passed over.
    Exec("update run1 set p1=.5, p2=.5");
    gScoringOptions.StopWords = 0;
    std::string condition;
    int32_t kind = 1;
    RecomputeProbabilities(condition, kind, 0);
    EXPECT_EQ(Column("p1", "stop"), .5);
    // The excluded row adds neither its counts nor itself to the vocabulary: (1 + 1) / (4 + 2).
    // Had it been included, the result would be 2 / (6 + 3).
    ExpectClose(Column("p1", "kept"), 2.0 / 6);
    ExpectClose(Column("p2", "kept"), 3.0 / 6);
}

// The one statement SQLite is sent stores exactly what the two statements store, bit for bit:
// two to five groups, both models, uneven priors, rows outside the selection, and rows whose
// p is not above 0 (negative counts), which keep the entropy they had.
TEST_F(RecomputeTest, TheCombinedUpdateStoresWhatTheTwoUpdatesStore) {
    std::mt19937 random(5);
    for (int32_t groups : {2, 3, 5}) {
        for (int32_t model : {1, 2}) {
            SetGroups(groups);
            // Both tables hold the same tokens, so the count in run1 tells whether either still
            // has rows from the round before.
            if (Number("select count(*) from run1") > 0) {
                Exec("delete from run1");
                Exec("delete from stem");
            }
            RecomputeInputs in;
            in.groups = groups;
            in.model = model;
            in.essays = 37;
            in.stopWords = 0;
            in.priors.assign(groups + 1, 0.0);
            // The priors differ from group to group and do not add up to 1; for two groups they
            // are about 0.24 and 0.40.
            for (int32_t g = 1; g <= groups; ++g) in.priors[g] = (g + 0.5) / (groups * 3.1);
            Exec("BEGIN");
            for (int i = 0; i < 200; ++i) {
                std::vector<double> v(groups), w(groups);
                for (int32_t g = 0; g < groups; ++g) {
                    v[g] = static_cast<double>(random() % 60);
                    w[g] = static_cast<double>(random() % 30);
                }
                if (i % 13 == 2) v[0] = w[0] = -1;                    // p of 0
                if (i % 17 == 3) v[groups - 1] = w[groups - 1] = -4;  // p below 0
                // The numbers are drawn before this loop, so both tables receive identical rows
                // and any later difference comes from the statements.
                for (const char* table : {"run1", "stem"})
                    AddRow(table, "t" + std::to_string(i), v, w, 1, i % 11 == 0 ? 1 : 0);
            }
            // The marks show which entropies were left alone. The old p1 also matters: an UPDATE
            // reads the columns as they were before it, so a combined statement that took p1 from
            // the row would use .5.
            Exec("update run1 set entropy = .25, p1 = .5");
            Exec("update stem set entropy = .25, p1 = .5");
            Exec("COMMIT");
            const std::string condition = TokenSelectionCondition(1, in);
            // Fixed group totals, counted from index 1, which both ways receive alike; they need
            // not match the rows.
            const std::vector<double> sums = {0, 812, 1033, 977, 640, 1205};
            // The entropy statement is given neither totals nor vocabulary size and works from the
            // stored probabilities, so it has to run after the one that sets them.
            Exec(ProbabilityUpdateSql("run1", condition, in, 200, sums));
            Exec(EntropyUpdateSql("run1", condition, in));
            Exec(CombinedUpdateSql("stem", condition, in, 200, sums));
            std::string differ;
            for (const char* c : {"p1", "p2", "p3", "p4", "p5", "sum", "entropy"}) {
                // IS NOT also compares NULL properly, where <> would yield NULL and hide the row.
                // The typeof test catches equal values stored as different types, such as 1 and
                // 1.0.
                differ += std::string(differ.empty() ? "" : " OR ") + "r." + c + " IS NOT s." + c +
                          " OR typeof(r." + c + ")<>typeof(s." + c + ")";
            }
            const std::string joined = " from run1 r join stem s on r.Vocab = s.Vocab";
            const std::string what =
                std::to_string(groups) + " groups, model " + std::to_string(model);
            // All 200 tokens must pair up, or finding no differences would prove nothing.
            EXPECT_EQ(Number("select count(*)" + joined), 200) << what;
            EXPECT_EQ(Number("select count(*)" + joined + " where " + differ), 0) << what;
            // Both kinds of row are there: entropies recomputed, and some left as they were.
            EXPECT_GT(Number("select count(*) from stem where entropy <> .25"), 100) << what;
            // Rows with isstop = 0 are inside the selection, so these kept .25 because of a p not
            // above 0 and not because they were excluded.
            EXPECT_GT(Number("select count(*) from stem where entropy = .25 and isstop = 0"), 5)
                << what;
        }
    }
}

}  // namespace
