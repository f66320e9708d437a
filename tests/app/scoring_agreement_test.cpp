// SPDX-License-Identifier: Apache-2.0
// Agreement figures against hand-worked tables, their degenerate cases, the report built from
// them, stratified folds, reading a scoring log back and the JSON writer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "scoring/agreement.h"
#include "scoring/agreement_report.h"
#include "scoring/folds.h"
#include "scoring/scoring_log.h"
#include "scoring/scoring_log_reader.h"
#include "support/odbc_env.h"
#include "text/json_writer.h"

using namespace tav;

namespace {

// rows[observed-1][predicted-1]
ConfusionCounts Table(const std::vector<std::vector<int64_t>>& rows) {
    // The table is square, one row and one column per group, so a group that is never predicted
    // still needs its column of zeros.
    ConfusionCounts t(static_cast<int32_t>(rows.size()));
    for (std::size_t l = 0; l < rows.size(); ++l) {
        for (std::size_t m = 0; m < rows[l].size(); ++m) {
            // Groups count from 1 while the vectors count from 0. Predicted group 0 is kept for
            // essays without a prediction.
            t.Add(static_cast<int32_t>(l + 1), static_cast<int32_t>(m + 1), rows[l][m]);
        }
    }
    return t;
}

// An empty optional means that the figure must come out undefined, not that it goes unchecked.
struct Expected {
    const char* name;
    std::vector<std::vector<int64_t>> rows;
    std::optional<double> qwk, kappa, exact, adjacent, pearson;
};

// The 3x3 case, worked by hand (groups as numbers 1..3, weights (i-j)^2):
//   observed \ predicted   1  2  3    row sums 4, 5, 2; column sums 3, 5, 3; N = 11
//          1               2  1  1
//          2               1  3  1
//          3               0  1  1
//   sum w*O = 1+1+1+1 (cells one apart) + 4*1 (cell 1,3) = 8
//   sum w*E = (1/11) * sum w * row*col: one apart 20+15+15+10 = 60, two apart 4*(12+6) = 72,
//             so 132/11 = 12;  QWK = 1 - 8/12 = 1/3
//   kappa: p_o = 6/11, p_e = (4*3 + 5*5 + 2*3)/121 = 43/121, (66-43)/(121-43) = 23/78
//   adjacent: every cell but (1,3) = 10/11
//   Pearson: N=11, sum o=20, sum p=22, sum o^2=42, sum p^2=50, sum op=42:
//            (11*42 - 20*22) / sqrt((11*42 - 400)(11*50 - 484)) = 22 / sqrt(62*66)
const Expected kCases[] = {
    {"perfect", {{3, 0, 0}, {0, 4, 0}, {0, 0, 5}}, 1.0, 1.0, 1.0, 1.0, 1.0},
    // Two groups, every essay in the other one: p_o = 0, p_e = 1/2.
    {"total disagreement", {{0, 5}, {5, 0}}, -1.0, -1.0, 0.0, 1.0, -1.0},
    {"worked 3x3",
     {{2, 1, 1}, {1, 3, 1}, {0, 1, 1}},
     1.0 / 3,
     23.0 / 78,
     6.0 / 11,
     10.0 / 11,
     22 / std::sqrt(62.0 * 66.0)},
    // Group 2 never predicted: chance agreement equals observed agreement, so both kappas are
    // 0; the predictions do not vary, so there is no correlation.
    {"group never predicted", {{3, 0}, {2, 0}}, 0.0, 0.0, 0.6, 1.0, std::nullopt},
    // One group only: nothing distinguishes chance from agreement.
    {"one group only", {{4, 0}, {0, 0}}, std::nullopt, std::nullopt, 1.0, 1.0, std::nullopt},
    {"empty run",
     {{0, 0}, {0, 0}},
     std::nullopt,
     std::nullopt,
     std::nullopt,
     std::nullopt,
     std::nullopt},
};

// Both sides must agree on being defined before the values are compared. The ASSERT leaves only
// this helper, which keeps *got from being read when empty; the caller goes on to its next figure.
void ExpectFigure(const std::optional<double>& got, const std::optional<double>& want,
                  const char* what) {
    ASSERT_EQ(got.has_value(), want.has_value()) << what;
    if (want) {
        EXPECT_NEAR(*got, *want, 1e-12) << what;
    }
}

TEST(Agreement, HandWorkedTables) {
    for (const Expected& c : kCases) {
        SCOPED_TRACE(c.name);
        const AgreementFigures a = ComputeAgreement(Table(c.rows));
        ExpectFigure(a.qwk, c.qwk, "qwk");
        ExpectFigure(a.kappa, c.kappa, "kappa");
        ExpectFigure(a.exact, c.exact, "exact");
        // Accuracy has no column of its own, since it must equal the exact agreement in these
        // tables.
        ExpectFigure(a.accuracy, c.exact, "accuracy");
        ExpectFigure(a.adjacent, c.adjacent, "adjacent");
        ExpectFigure(a.pearson, c.pearson, "pearson");
        // Whatever is undefined is explained, and the report never prints NaN.
        const bool undefined = !a.qwk || !a.kappa || !a.pearson;
        // This holds in both directions only because of the tables chosen: essays without a
        // prediction also add a note, even when every figure is defined.
        EXPECT_EQ(undefined, !a.notes.empty());
        const std::string report = AgreementReport(a, "Agreement");
        EXPECT_EQ(report.find("nan"), std::string::npos) << report;
        EXPECT_EQ(report.find("inf"), std::string::npos) << report;
    }
}

TEST(Agreement, PerGroupPrecisionRecallF1) {
    // Rows of kCases are picked by position here and in the tests below: 2 is the worked 3x3, 3
    // the group never predicted, 4 the single group and 5 the empty run. Add new rows at the end.
    const AgreementFigures a = ComputeAgreement(Table(kCases[2].rows));
    ASSERT_EQ(a.perGroup.size(), 3u);
    // group 1: 4 observed, 3 predicted, 2 right: P 2/3, R 1/2, F1 = 2PR/(P+R) = 4/7
    EXPECT_EQ(a.perGroup[0].count, 4);
    EXPECT_EQ(a.perGroup[0].predicted, 3);
    EXPECT_NEAR(*a.perGroup[0].precision, 2.0 / 3, 1e-12);
    EXPECT_NEAR(*a.perGroup[0].recall, 0.5, 1e-12);
    EXPECT_NEAR(*a.perGroup[0].f1, 4.0 / 7, 1e-12);
    EXPECT_NEAR(*a.perGroup[2].f1, 0.4, 1e-12);  // P 1/3, R 1/2

    // Group 2 has two essays and no predictions. Precision would be 0/0 and is undefined, which
    // takes F1 with it, while recall is 0/2, a real 0.
    const AgreementFigures never = ComputeAgreement(Table(kCases[3].rows));
    EXPECT_FALSE(never.perGroup[1].precision);
    EXPECT_FALSE(never.perGroup[1].f1);
    EXPECT_NEAR(*never.perGroup[1].recall, 0.0, 1e-12);
}

TEST(Agreement, DegenerateCasesSayWhy) {
    const AgreementFigures empty = ComputeAgreement(Table(kCases[5].rows));
    EXPECT_EQ(empty.notes.front(), "No essay has a predicted group: there is nothing to compare.");
    const std::string report = AgreementReport(empty, "Agreement");
    EXPECT_NE(report.find("   Quadratic weighted kappa        undefined\r\n"), std::string::npos)
        << report;

    const AgreementFigures one = ComputeAgreement(Table(kCases[4].rows));
    // The order of the notes is part of the check: kappa, correlation, then unused groups. With
    // all four essays in one cell, chance agreement is 1, so kappa would divide by 1 - 1 = 0.
    EXPECT_EQ(one.notes[0],
              "Kappa is undefined: every essay is observed and predicted in one and the same "
              "group.");
    EXPECT_EQ(one.notes[1],
              "The correlation is undefined: every essay has the same observed "
              "group.");
    EXPECT_EQ(one.notes[2], "No essay is observed or predicted in group 2.");

    // Essays without a prediction are left out of every figure, as the accuracy leaves them.
    ConfusionCounts t = Table({{2, 0}, {0, 2}});
    // Three more essays observed in group 1 but predicted in none. Counted as misses they would
    // pull the exact agreement down from 4/4 to 4/7.
    t.Add(1, 0, 3);
    const AgreementFigures a = ComputeAgreement(t);
    EXPECT_EQ(a.essays, 4);
    EXPECT_EQ(a.unpredicted, 3);
    EXPECT_EQ(*a.qwk, 1.0);
    EXPECT_EQ(a.notes[0], "3 essays without a predicted group are left out, as in the accuracy.");
}

TEST(Agreement, ReportLines) {
    // The whole text is compared, so column widths, rounding and line ends are fixed too. The two
    // agreements are percentages with one decimal, 6/11 giving 54.5%, and the other figures have
    // four decimals, 23/78 giving 0.2949.
    const std::string report =
        AgreementReport(ComputeAgreement(Table(kCases[2].rows)), "Agreement, TRIAL essays");
    EXPECT_EQ(report,
              "Agreement, TRIAL essays (11 essays)\r\n"
              "\r\n"
              "   Quadratic weighted kappa        0.3333\r\n"
              "   Kappa (unweighted)              0.2949\r\n"
              "   Exact agreement                 54.5%\r\n"
              "   Adjacent agreement (within 1)   90.9%\r\n"
              "   Correlation (Pearson)           0.3439\r\n"
              "\r\n"
              "   Group    Essays  Predicted  Precision     Recall         F1\r\n"
              "       1         4          3     0.6667     0.5000     0.5714\r\n"
              "       2         5          5     0.6000     0.6000     0.6000\r\n"
              "       3         2          3     0.3333     0.5000     0.4000\r\n"
              "\r\n");
}

TEST(Agreement, MeanAndSampleDeviation) {
    // The missing value is skipped, not taken as 0: the mean is 2.1/3 = 0.7. The squared
    // deviations sum to 0.08, and dividing by n - 1 = 2 gives 0.04, whose root is 0.2; dividing by
    // 3 would give about 0.163.
    const MeanSd m = MeanAndSd({0.5, std::nullopt, 0.7, 0.9});
    EXPECT_EQ(m.present, 3);
    EXPECT_NEAR(*m.mean, 0.7, 1e-12);
    EXPECT_NEAR(*m.sd, 0.2, 1e-12);
    // One value has a mean but no deviation, because n - 1 is 0. Without any value the mean is
    // undefined as well.
    EXPECT_FALSE(MeanAndSd({0.5}).sd);
    EXPECT_FALSE(MeanAndSd({std::nullopt}).mean);
}

TEST(Folds, DisjointCoveringStratifiedAndReproducible) {
    const std::vector<int64_t> sizes = {23, 7, 11};
    for (int32_t k : {2, 5, 7}) {
        const auto folds = StratifiedFolds(sizes, k, 42);
        ASSERT_EQ(folds.size(), sizes.size());
        // Folds count from 1, so slot 0 stays unused.
        std::vector<int64_t> perFold(k + 1, 0);
        for (std::size_t g = 0; g < sizes.size(); ++g) {
            // Every essay in exactly one fold (an assignment is one fold per essay), each group
            // spread evenly.
            ASSERT_EQ(static_cast<int64_t>(folds[g].size()), sizes[g]);
            std::vector<int64_t> inGroup(k + 1, 0);
            for (int32_t f : folds[g]) {
                ASSERT_GE(f, 1);
                ASSERT_LE(f, k);
                ++inGroup[f];
                ++perFold[f];
            }
            for (int32_t f = 1; f <= k; ++f) {
                // The division is in integers: 23 essays in 5 folds give 4, so 3 to 5 pass, and an
                // even spread is 5, 5, 5, 4, 4.
                EXPECT_LE(std::abs(inGroup[f] - sizes[g] / k), 1) << "group " << g << " fold " << f;
            }
        }
        // The folds must also be even over all groups together. If each group put its leftover
        // essays into the first folds, k = 5 would give 10, 9, 8, 7 and 7 essays and fail here.
        for (int32_t f = 2; f <= k; ++f) EXPECT_LE(std::abs(perFold[f] - perFold[1]), 1);
        // The same seed must give the same folds again, and the last check wants different folds
        // from different seeds.
        EXPECT_EQ(StratifiedFolds(sizes, k, 42), folds);
    }
    EXPECT_NE(StratifiedFolds(sizes, 5, 1), StratifiedFolds(sizes, 5, 2));
}

TEST(ScoringLogReader, ReadsWhatTheRunWrote) {
    const std::string dir = testsupport::MakeTempDir("tavolin-log-");
    ScoringOptions o;
    // The rows come from the log's own writing functions, so reader and writer are held to one
    // format. The three numbers after the name are what, observed and predicted group. Quotes and
    // a comma in the names test the quoting of fields.
    const std::string rows =
        ScoringLogHeader() +
        ScoringLogRow("a \"1\".txt", 1, 1, 1, GroupScores{0, 0.9L, 0.1L, 0}, o) +
        ScoringLogRow("b.txt", 1, 1, 3, GroupScores{0, 0.2L, 0.3L, 0.5L}, o) +
        ScoringLogRow("c,d.txt", 1, 3, 3, GroupScores{0, 0, 0.1L, 0.9L}, o);
    testsupport::WriteFile(dir + "essays.csv", rows);
    ScoringRunRecord run;
    std::string error;
    ASSERT_TRUE(ReadScoringLog(dir + "essays.csv", run, error)) << error;
    EXPECT_EQ(run.what, 1);
    EXPECT_EQ(run.groups, 3);
    ASSERT_EQ(run.essays.size(), 3u);
    EXPECT_EQ(run.essays[0].file, "a \"1\".txt");
    EXPECT_EQ(run.essays[2].file, "c,d.txt");
    EXPECT_EQ(run.essays[1].predicted, 3);
    // Group 1 is at index 0 here, whereas GroupScores leaves its element 0 unused. Exact
    // comparison works because the values are read from their decimal text.
    EXPECT_EQ(run.essays[1].probabilities, (std::vector<double>{0.2, 0.3, 0.5}));
    // The cells are indexed by observed, then predicted group, both from 1; b.txt is the only
    // essay observed in 1 and predicted in 3.
    EXPECT_EQ(run.Table().cells[1][3], 1);

    testsupport::WriteFile(dir + "other.csv", "name,score\r\n");
    EXPECT_FALSE(ReadScoringLog(dir + "other.csv", run, error));
    EXPECT_EQ(error,
              dir + "other.csv is not a scoring log (its first line is not the log's header)");
    testsupport::WriteFile(dir + "cut.csv", ScoringLogHeader() + "\"x\",\"trial\",1\r\n");
    EXPECT_FALSE(ReadScoringLog(dir + "cut.csv", run, error));
    EXPECT_EQ(error, dir + "cut.csv, line 2: not a row of a scoring log");
    testsupport::RemoveTree(dir);
}

TEST(JsonWriter, EscapesAndNeverWritesNaN) {
    JsonWriter j;
    j.BeginObject();
    j.Key("text").String("a\"b\\c\r\n\t\x01");
    // A lone byte E9 is not valid UTF-8, so it is taken as Latin-1 and written as C3 A9. Text that
    // already is UTF-8 passes through unchanged, so both keys end up with the same value.
    j.Key("latin1").String("caf\xe9");
    j.Key("utf8").String("caf\xc3\xa9");
    // JSON has no NaN or infinity, so both become null, just like a missing value.
    j.Key("nan").Number(std::nan(""));
    j.Key("inf").Number(HUGE_VAL);
    j.Key("none").Number(std::optional<double>());
    j.Key("third").Number(1.0 / 3);
    j.Key("list").BeginArray().Integer(-2).Bool(true).Null().EndArray();
    j.Key("empty").BeginArray().EndArray();
    j.EndObject();
    // Commas, line breaks and indentation come from the writer, not the caller. An empty array
    // stays on one line, and 1.0 / 3 is written with sixteen digits.
    EXPECT_EQ(j.Text(),
              "{\n"
              "  \"text\": \"a\\\"b\\\\c\\r\\n\\t\\u0001\",\n"
              "  \"latin1\": \"caf\xc3\xa9\",\n"
              "  \"utf8\": \"caf\xc3\xa9\",\n"
              "  \"nan\": null,\n"
              "  \"inf\": null,\n"
              "  \"none\": null,\n"
              "  \"third\": 0.3333333333333333,\n"
              "  \"list\": [\n"
              "    -2,\n"
              "    true,\n"
              "    null\n"
              "  ],\n"
              "  \"empty\": []\n"
              "}\n");
}

}  // namespace
