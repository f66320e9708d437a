// SPDX-License-Identifier: Apache-2.0
// Report texts of scoring runs and the scoring log's rows.
#include <gtest/gtest.h>

#include "scoring/error_list.h"
#include "scoring/essay_scoring.h"
#include "scoring/run_report.h"
#include "scoring/scoring_log.h"

using namespace tav;

namespace {

// A local project rather than gProject: these tests format text from their arguments alone, so
// they need neither the database nor the fixture.
ProjectInfo Project() {
    ProjectInfo p;
    p.common = 1000;
    p.rare = 40;
    p.lowinfo = 0.3;
    p.sname = "essays";
    p.path2root = "/proj/";
    return p;
}

TEST(ScoringReport, OptionSummaryAndHeading) {
    ScoringOptions o;
    o.What = 1;
    o.StopWords = 0;
    const std::string summary = OptionSummary(o, Project());
    EXPECT_EQ(summary,
              "Scoring Words (Not Stemmed) (No Stop Words) (Common tokens) (Rare tokens) (Low "
              "Info tokens)");
    // The heading reuses the summary with "Scoring" replaced by "Results for", so the two texts
    // must stay in step. The run number picks the word in front of the project name, TRIAL for 1
    // and TRAINING for 2.
    EXPECT_EQ(ResultsHeading(summary, o),
              "Results for Words (Not Stemmed) (No Stop Words) (Common tokens) (Rare tokens) (Low "
              "Info tokens)\r\nTRIAL essays;  Multinomial Model\r\n\r\n");

    // Back to the defaults, so that nothing set for the first summary leaks into the second.
    o = ScoringOptions{};
    o.What = 2;
    o.Model = 2;
    o.Phrases = 1;
    o.Arguments = 1;
    o.Stemmed = 1;
    o.CommonWords = 0;
    o.RareTokens = 0;
    o.LowInfoTokens = 0;
    const std::string other = OptionSummary(o, Project());
    EXPECT_EQ(other,
              "Scoring Words Phrases Arguments (Stemmed) (Stop Words) (No common; freq < 1000/k) "
              "(No rare; freq > 40/k) (Info Gain > .3)");
    // Compares from the first line break on, because the summary part of the heading was already
    // checked above.
    EXPECT_EQ(ResultsHeading(other, o).substr(ResultsHeading(other, o).find("\r\n")),
              "\r\nTRAINING essays;  Multivariate Bernoulli Model\r\n\r\n");
}

TEST(ScoringReport, ConfusionTableRowsAndFooter) {
    EXPECT_EQ(TableHeading(2), std::string(20, ' ') + "Observed Classifications\r\n" +
                                   std::string(24, ' ') + "      1      2\r\n");
    // The first argument is the run and the second the group. Slot 0 of the counts is unused, so a
    // predicted group is its own index. "True" stands only in the row of group 1.
    EXPECT_EQ(GroupRow(1, 1, {0, 12, 3}),
              std::string(15, ' ') + "True  1  " + "     12      3\r\n");
    EXPECT_EQ(GroupRow(2, 2, {0, 1, 4}), std::string(15, ' ') + "      2  " + "      1      4\r\n");
    // An empty cell prints 0 at the place of its last digit.
    EXPECT_EQ(GroupRow(1, 1, {0, 0, 3}), std::string(15, ' ') + "True  1  " + "      0      3\r\n");
    // New essays have no known group, so blanks stand where the label would be, whatever group is
    // passed.
    EXPECT_EQ(GroupRow(3, 1, {0, 5, 7}), std::string(25, ' ') + "      5      7\r\n");

    // 17 of 20 is 85 percent. The place for the decimal stays in the field even when it is blank,
    // so that 85 and 66.7 line up.
    EXPECT_EQ(RunFooter(1, 17, 20, Project()),
              "\r\n" + std::string(28, ' ') + "Accuracy = " + "   85. " + "%\r\n\r\n");
    // A run without essays must not divide by zero; the number shrinks to its bare point.
    EXPECT_EQ(RunFooter(2, 0, 0, Project()),
              "\r\n" + std::string(28, ' ') + "Accuracy =      . %\r\n\r\n");
    EXPECT_EQ(RunFooter(3, 0, 9, Project()), "\r\nResults are in file /proj/essaysnew.csv\r\n\r\n");
}

TEST(ScoringReport, DetailLineOfAMisclassifiedEssay) {
    // The true group comes first, then the predicted one, then each group's probability as a
    // percentage.
    EXPECT_EQ(DetailLine(2, 1, {0, 0.7L, 0.3L}), "   2    1   70.     30.  ");
    EXPECT_FALSE(StartsChecked(DetailLine(2, 1, {0, 0.7L, 0.3L})));
    // The tick is worked out from the text of the line, not from the scores, so a change to the
    // layout of DetailLine can break it. A winner at 99.1 percent starts ticked, one at 97.99 does
    // not.
    EXPECT_TRUE(StartsChecked(DetailLine(2, 1, {0, 0.991L, 0.009L})));
    EXPECT_FALSE(StartsChecked(DetailLine(2, 1, {0, 0.9799L, 0.0201L})));
}

TEST(ScoringReport, CheckedEntriesCarryTheDetailLinesStart) {
    MisclassificationList list;
    list.capacity = kMaxListedErrors;
    for (int i = 1; i <= 5; ++i)
        list.Add("/t/" + std::to_string(i), " " + std::to_string(i) + " 2");
    // The flags run parallel to the list from index 0, so the second flag picks entry 2. Its
    // detail " 2 2" gives the first two characters, " 2", and the path follows without a
    // separator.
    const auto entries = CheckedEntries(list, {false, true, false, false, true});
    EXPECT_EQ(entries, (std::vector<std::string>{" 2/t/2", " 5/t/5"}));

    // Here the capacity is left at its default, which holds one entry; a further Add is dropped
    // without an error.
    MisclassificationList single;
    single.Add("a", "x");
    single.Add("b", "y");
    EXPECT_EQ(single.Count(), 1u);
}

// The scores have an unused slot 0 so that the index is the group number, while the shown texts
// start at index 0 for group 1.
struct OneEssayCase {
    GroupScores scores;
    std::vector<std::string> shown;
    std::string verdict;
};

TEST(ScoringReport, OneEssayLinesAndVerdicts) {
    // The cases cover the verdict's steps: a plain winner at .45, no winner among equal thirds,
    // and "very certain" from .9 in these examples. Probabilities appear with up to four decimals
    // and no leading zero, and values near 0 or 1 turn into words.
    const std::vector<OneEssayCase> cases = {
        {{0, 0.2L, 0.45L, 0.35L},
         {".2", ".45", ".35"},
         "Therefore, I think the essay belongs in group 2"},
        {{0, 1.0L / 3, 1.0L / 3, 1.0L / 3},
         {".3333", ".3333", ".3333"},
         "Therefore, I don't know."},
        {{0, 0.9L, 0.1L},
         {".9", ".1"},
         "Therefore, I am very certain that the essay belongs in group 1"},
        {{0, 0.05L, 0.95L},
         {".05", ".95"},
         "Therefore, I am very certain that the essay belongs in group 2"},
        {{0, 0.995L, 0.005L},
         {"greater than .99", "less than .01"},
         "Therefore, I am very certain that the essay belongs in group 1"},
    };
    for (const OneEssayCase& c : cases) {
        const std::string report =
            OneEssayReport(c.scores, OneEssayWinner(c.scores), "REVEALING", "The essay.");
        std::string expected = "According to my calculations:\r\n\r\n";
        for (std::size_t g = 0; g < c.shown.size(); ++g) {
            // The inserted blank is the sign position of a number, so two blanks precede the group
            // in the report.
            expected += "   The probability of this essay coming from group " +
                        std::to_string(g + 1).insert(0, " ") + " is " + c.shown[g] + "\r\n";
        }
        expected += "\r\n" + c.verdict + "\r\n\r\n-------------------------\r\n" +
                    "Words in the essay that were potentially the most revealing\r\n\r\n" +
                    "REVEALING\r\n---------------\r\nThe essay.\r\n\r\n\r\n";
        EXPECT_EQ(report, expected);
    }
}

TEST(ScoringReport, PredictedGroupTakesTheLowerGroupOnATie) {
    // On equal scores the lower group wins. When no score is above 0 the result is 0, which is no
    // group at all.
    EXPECT_EQ(PredictedGroup({0, 0.5L, 0.5L}), 1);
    EXPECT_EQ(PredictedGroup({0, 0.2L, 0.5L, 0.3L}), 2);
    EXPECT_EQ(PredictedGroup({0, 0, 0}), 0);
}

TEST(ScoringLog, HeaderAndRows) {
    EXPECT_EQ(
        ScoringLogHeader(),
        "\"file\",\"what\",\"group\",\"pred_grp\",\"prob_1\",\"prob_2\",\"prob_3\",\"prob_4\","
        "\"prob_5\",\"Model\",\"Stemmed\",\"StopWords\",\"CommonWords\",\"Words\",\"Phrases\""
        "\r\n");
    ScoringOptions o;
    // The arguments are file, run, true group and predicted group. Probabilities have seven
    // decimals and are filled up with 0 to five columns, so rows keep the header's width whatever
    // the number of groups.
    EXPECT_EQ(ScoringLogRow("a.txt", 1, 2, 1, {0, 2.0L / 3, 1.0L / 3}, o),
              "\"a.txt\",\"trial\",2,1,.6666667,.3333333,0,0,0,\"Multinomial\",0,1,1,1,0\r\n");
    o.Model = 2;
    o.Stemmed = 1;
    // A quote inside the file name is doubled, as CSV requires; otherwise the name would end early
    // and shift the columns after it.
    EXPECT_EQ(ScoringLogRow("say \"hi\".txt", 3, 0, 0, {0, 0, 0, 0}, o),
              "\"say \"\"hi\"\".txt\",\"new\",0,0,0,0,0,0,0,\"Bernoulli\",1,1,1,1,0\r\n");
    EXPECT_EQ(ScoringLogPath(Project(), 2), "/proj/essays.csv");
    // New essays get a log of their own beside the project's ordinary one.
    EXPECT_EQ(ScoringLogPath(Project(), 3), "/proj/essaysnew.csv");
}

}  // namespace
