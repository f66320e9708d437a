// SPDX-License-Identifier: Apache-2.0
// Scoring runs end to end: essays trained by the real training run, probabilities recomputed,
// set runs and the one-essay run through ScoreEssays with the headless layer.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "commands/top_tokens.h"
#include "scoring/bernoulli_scorer.h"
#include "scoring/error_list.h"
#include "scoring/essay_scoring.h"
#include "scoring/multinomial_scorer.h"
#include "scoring/score_essays.h"
#include "scoring_fixture.h"
#include "training/recompute_probabilities.h"
#include "training/statistics.h"
#include "training/training_run.h"

using namespace tav;

namespace {

// Fixture for whole scoring runs on a small project on disk. Each group gets a training and a
// trial folder below dir_, and one folder serves new essays. The tests steer the run through the
// globals gProject and gScoringOptions, then check what it leaves in the pane, the message boxes,
// the log file and the database.
class RunsTest : public ScoringTest {
  protected:
    void SetUp() override {
        ScoringTest::SetUp();
        // Two groups are the default. A test that needs more calls Folders again, which is
        // harmless because create_directories accepts folders that are already there.
        Folders(2);
    }
    void TearDown() override {
        // The hooks set by the tests capture local variables by reference, so the hook must be
        // gone before the next test can run a command that calls it.
        SetErrorListHook(nullptr);
        ScoringTest::TearDown();
    }
    void Folders(int n) {
        SetGroups(n);
        ProjectInfo& p = gProject;
        // Groups are numbered from 1 and slot 0 stays untouched here. The folder names must end in
        // a slash because Write simply joins folder and file name.
        for (int g = 1; g <= n; ++g) {
            p.path2train[g] = dir_ + "train" + std::to_string(g) + "/";
            p.path2trial[g] = dir_ + "trial" + std::to_string(g) + "/";
            std::filesystem::create_directories(p.path2train[g]);
            std::filesystem::create_directories(p.path2trial[g]);
        }
        p.path2new = dir_ + "new/";
        std::filesystem::create_directories(p.path2new);
    }
    std::string Write(const std::string& folder, const std::string& name, const std::string& text) {
        testsupport::WriteFile(folder + name, text);
        return folder + name;
    }
    // Two groups that differ clearly: fruit against tools.
    void TrainFruitAndTools() {
        // The four essays hold seven different words: apple, banana, cherry, melon, hammer, wrench
        // and drill. Only cherry occurs in both groups. Changing a text here shifts the vocabulary
        // size and the predictions that several tests expect.
        Write(gProject.path2train[1], "a1", "apple banana apple cherry");
        Write(gProject.path2train[1], "a2", "apple cherry melon");
        Write(gProject.path2train[2], "b1", "hammer wrench hammer cherry");
        Write(gProject.path2train[2], "b2", "wrench drill hammer");
        TrainKind(1);
        // Empties the pane so that a test sees just the output of the command it runs afterwards.
        // Some tests rely on this when they expect the pane to be still empty.
        ws.PaneSetText("");
    }
    // Reads the scoring log line by line, from tnew.csv for a run over new essays (what 3) and
    // from t.csv otherwise. Row 0 is the header, so the essays start at row 1.
    std::vector<std::string> LogRows(int what = 1) {
        std::istringstream in(
            testsupport::ReadFile(dir_ + "t" + (what == 3 ? "new" : "") + ".csv"));
        std::vector<std::string> rows;
        for (std::string line; std::getline(in, line);) rows.push_back(line);
        return rows;
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; ++at) ++n;
        return n;
    }
};

// Counts of a tiny corpus worked out here with plain arithmetic, against what training,
// recomputation and both scorers make of it.
TEST_F(RunsTest, ProbabilitiesAndScoresMatchPlainArithmetic) {
    const std::vector<std::vector<std::string>> essays = {{"apple banana apple", "apple cherry"},
                                                          {"banana cherry cherry", "cherry grape"}};
    // v counts every occurrence of a word, w counts the essays that contain it, both per group
    // with index 0 unused. New map entries start at zero. For apple in group 1, v gives 3 and w
    // gives 2.
    std::map<std::string, std::array<double, 3>> v, w;
    std::array<double, 3> vTotal{}, wTotal{};
    for (int g = 1; g <= 2; ++g) {
        for (std::size_t i = 0; i < essays[g - 1].size(); ++i) {
            Write(gProject.path2train[g], "e" + std::to_string(i), essays[g - 1][i]);
            std::istringstream words(essays[g - 1][i]);
            std::map<std::string, int> seen;
            for (std::string word; words >> word;) {
                v[word][g] += 1;
                vTotal[g] += 1;
                // Only the first sight of a word in an essay counts for w. Each group therefore
                // ends with a vTotal of 5 and a wTotal of 4.
                if (seen[word]++ == 0) {
                    w[word][g] += 1;
                    wTotal[g] += 1;
                }
            }
        }
    }
    TrainKind(1);
    // v now holds a key for each distinct word of both groups: apple, banana, cherry and grape, so
    // 4. It must be read before anything else can add keys.
    const double vocabulary = static_cast<double>(v.size());
    const double trained = 4;

    for (int model : {1, 2}) {
        gScoringOptions.Model = model;
        std::string condition;
        int32_t kind = 1;
        RecomputeProbabilities(condition, kind, 0);
        std::map<std::string, std::array<double, 3>> p;
        for (const auto& [word, counts] : v) {
            for (int g = 1; g <= 2; ++g) {
                // Adding 1 keeps a word that a group never used from getting probability 0. For
                // apple, model 1 gives (3+1)/(5+4) = 4/9 in group 1 and 1/9 in group 2; model 2
                // gives (2+1)/(2+4) = 1/2 and 1/6.
                p[word][g] = model == 1 ? (counts[g] + 1) / (vTotal[g] + vocabulary)
                                        : (w[word][g] + 1) / (2 + wTotal[g]);
            }
            const auto& c = model == 1 ? counts : w[word];
            // m is the chance of the word over both groups at equal priors, and h the entropy in
            // bits of the group once the word is seen. Apple under model 1 splits 0.8 to 0.2, so h
            // is about 0.722 and the entropy column should hold about 0.278. A word equally likely
            // in both groups gives 0.
            const double m = 0.5 * p[word][1] + 0.5 * p[word][2];
            double h = 0;
            for (int g = 1; g <= 2; ++g)
                h += (0.5 * p[word][g] / m) * std::log2(m / (0.5 * p[word][g]));
            const std::string where = " from run1 where Vocab='" + word + "' and isword=1";
            EXPECT_NEAR(Number("select p1" + where), p[word][1], 1e-13) << word;
            EXPECT_NEAR(Number("select p2" + where), p[word][2], 1e-13) << word;
            // The sum column is a count per 1000 trained essays, taken from occurrences in model 1
            // and from essays in model 2. For apple that is 1000*3/4 = 750 and 1000*2/4 = 500.
            EXPECT_NEAR(Number("select sum" + where), 1000 * (c[1] + c[2]) / trained, 1e-10);
            EXPECT_NEAR(Number("select entropy" + where), 1 - h, 1e-12) << word;
        }

        // The essay "apple grape apple": multinomial takes apple and grape once each; Bernoulli
        // multiplies p for present and 1 - p for absent words over the whole vocabulary.
        double expected[3] = {0, 0.5, 0.5};
        for (const auto& [word, pw] : p) {
            const bool present = word == "apple" || word == "grape";
            for (int g = 1; g <= 2; ++g) {
                if (model == 1 && present) expected[g] *= pw[g];
                if (model == 2) expected[g] *= present ? pw[g] : 1 - pw[g];
            }
        }
        // The scores go in as the priors and RunScorer changes them in place. The condition string
        // is the one handed to RecomputeProbabilities above, so the scorer has to run after it.
        GroupScores s = {0, 0.5L, 0.5L};
        std::string revealing;
        RunScorer(s, "apple grape apple", condition, 1, revealing, 0);
        // The scorer's results are shares that add up to 1, so the products are normalised before
        // comparing. Under model 1, group 1 has 4/9 * 1/9 and group 2 has 1/9 * 2/9, which gives
        // 2/3 and 1/3.
        const double total = expected[1] + expected[2];
        EXPECT_NEAR(static_cast<double>(s[1]), expected[1] / total, 1e-12) << model;
        EXPECT_NEAR(static_cast<double>(s[2]), expected[2] / total, 1e-12) << model;
        ZapVocabularies();
    }
}

TEST_F(RunsTest, TrialRunWritesTableAccuracyLogAndErrorList) {
    TrainFruitAndTools();
    Write(gProject.path2trial[1], "x1", "apple melon");
    Write(gProject.path2trial[1], "x2", "hammer drill");  // misclassified
    Write(gProject.path2trial[2], "y1", "wrench hammer");
    ScoringOptions& o = gScoringOptions;
    o.What = 1;
    o.LogAll = 1;
    o.ShowErrors = 1;
    MisclassificationList shown;
    int32_t shownWhat = 0;
    // The list is copied because the hook gets it by reference and the checks come after the run.
    // Returning 0 leaves the training alone, unlike the test below that returns 1 to untrain
    // essays.
    SetErrorListHook([&](MisclassificationList& list, int32_t what, int32_t) {
        shown = list;
        shownWhat = what;
        return 0;
    });
    ScoreEssays();

    const std::string pane = ws.PaneText();
    EXPECT_NE(pane.find("Vocabulary size = 7 unstemmed words\r\n"), std::string::npos);
    EXPECT_NE(pane.find("Results for Words (Not Stemmed)"), std::string::npos);
    // Rows are true groups and columns predicted ones: group 1 has one essay right and one taken
    // for group 2, group 2 has its single essay right. Two of three right make the 66.7%.
    EXPECT_NE(pane.find(std::string(15, ' ') + "True  1  " + "      1      1\r\n"),
              std::string::npos);
    EXPECT_NE(pane.find(std::string(15, ' ') + "      2  " + "      0      1\r\n"),
              std::string::npos);
    EXPECT_NE(pane.find("Accuracy =    66.7%"), std::string::npos);
    ASSERT_EQ(shown.Count(), 1u);
    EXPECT_EQ(shownWhat, 1);
    EXPECT_EQ(shown.paths[0], gProject.path2trial[1] + "x2");
    EXPECT_EQ(shown.details[0].substr(0, 9), "   1    2");

    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 4u);
    // rfind with position 0 tests whether the row starts with the text. The fields are name, set,
    // true group and predicted group, so x2 shows 1,2 as the misclassified essay.
    EXPECT_EQ(rows[1].rfind("\"x1\",\"trial\",1,1,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("\"x2\",\"trial\",1,2,", 0), 0u) << rows[2];
    EXPECT_EQ(rows[3].rfind("\"y1\",\"trial\",2,2,", 0), 0u) << rows[3];
}

TEST_F(RunsTest, TrainRunScoresOnlyTheKindsTrainedForEachFile) {
    TrainFruitAndTools();
    TrainKind(2);
    // Marks a2 as not trained for phrases while its words stay trained. As the run codes phrases
    // alone, nothing is left to score a2 with.
    Exec("update calib set isinphrases=0 where filen like '%a2'");
    ScoringOptions& o = gScoringOptions;
    o.What = 2;
    o.Words = 0;
    o.Phrases = 1;
    o.LogAll = 1;
    ScoreEssays();
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 5u);
    for (const std::string& row : rows) {
        if (row.find("a2\"") != std::string::npos) {
            // The essay still gets its row, but with the bare priors of .5 each. The tie is logged
            // as group 1. The other training essays must have moved away from the priors.
            EXPECT_NE(row.find(",1,1,.5,.5,0,0,0,"), std::string::npos) << row;
        } else if (row.find("\"train\"") != std::string::npos) {
            EXPECT_EQ(row.find(",.5,.5,"), std::string::npos) << row;
        }
    }
}

TEST_F(RunsTest, NewRunHasOneUnlabelledRowAndNamesItsLog) {
    TrainFruitAndTools();
    Write(gProject.path2new, "n1", "apple cherry");
    Write(gProject.path2new, "n2", "drill wrench");
    Write(gProject.path2new, "n3", "melon");
    ScoringOptions& o = gScoringOptions;
    o.What = 3;
    o.LogAll = 1;
    o.ShowErrors = 1;  // left on from an earlier run: New essays have no errors to list
    bool listed = false;
    // The comma operator sets the flag and then returns 0, so a single expression both records the
    // call and answers it.
    SetErrorListHook([&](MisclassificationList&, int32_t, int32_t) { return listed = true, 0; });
    ScoreEssays();
    const std::string pane = ws.PaneText();
    // n1 and n3 go to group 1 and n2 to group 2, hence the counts 2 and 1. With no true groups
    // known there is one row, no accuracy, and a true group of 0 in the log.
    EXPECT_NE(pane.find(std::string(25, ' ') + "      2      1\r\n"), std::string::npos);
    EXPECT_EQ(pane.find("True"), std::string::npos);
    EXPECT_EQ(pane.find("Accuracy"), std::string::npos);
    EXPECT_NE(pane.find("\r\nResults are in file " + dir_ + "tnew.csv\r\n\r\n"), std::string::npos);
    EXPECT_FALSE(listed);
    EXPECT_TRUE(ws.Boxes().empty());
    const auto rows = LogRows(3);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].rfind("\"n1\",\"new\",0,1,", 0), 0u) << rows[1];
}

// No kind ticked: words are coded, and the progress window carries the summary and the essay
// (" of " before the signed count gives two blanks).
TEST_F(RunsTest, AllKindsClearedCodesWordsAndProgressNamesEachEssay) {
    TrainFruitAndTools();
    Write(gProject.path2trial[1], "x1", "apple melon");
    Write(gProject.path2trial[2], "y1", "wrench hammer");
    ScoringOptions& o = gScoringOptions;
    o.What = 1;
    o.Words = 0;
    std::vector<std::string> seen;
    // Records caption and status at every pump, because the window's text changes from essay to
    // essay and cannot be looked up after the run. The null check covers pumps at which no
    // progress window is up.
    ws.onPump = [&seen](HeadlessWindowSystem& w) {
        if (const auto* window = w.Progress(w.LastProgressHandle()))
            seen.push_back(window->caption + "|" + window->status);
    };
    ScoreEssays();
    EXPECT_EQ(o.Words, 1);
    const std::string summary =
        "Scoring Words (Not Stemmed) (Stop Words) (Common tokens) (Rare tokens) (Low Info tokens)";
    for (const char* status :
         {"Working on file 1 of  1 in set 1 of 2", "Working on file 1 of  1 in set 2 of 2"}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), summary + "|" + status), seen.end())
            << status;
    }
    EXPECT_NE(ws.PaneText().find("Accuracy =   100. %"), std::string::npos);
}

TEST_F(RunsTest, CancelEndsOnlyTheCurrentGroup) {
    Folders(3);
    TrainFruitAndTools();
    Write(gProject.path2train[3], "c1", "pencil paper");
    // Trains again so that the essay of group 3 is included, since TrainFruitAndTools ran before
    // that essay was written.
    TrainKind(1);
    for (int g = 1; g <= 3; ++g) {
        for (const char* name : {"e1", "e2"}) Write(gProject.path2trial[g], name, "apple paper");
    }
    gScoringOptions.What = 1;
    gScoringOptions.LogAll = 1;
    // Scoring pumps once per essay: Cancel comes while the second essay of group 1 is up.
    const int before = ws.PumpCount();
    ws.onPump = [before](HeadlessWindowSystem& w) {
        if (w.PumpCount() == before + 2) w.PressCancel(w.LastProgressHandle());
    };
    ScoreEssays();
    const auto rows = LogRows();
    // The header, one row for the cancelled group 1, and two rows each for groups 2 and 3. The
    // cancelled essay itself gets no row, so row 2 already belongs to group 2.
    EXPECT_EQ(rows.size(), 1u + 1 + 2 + 2);
    EXPECT_NE(rows[1].find("\"trial\",1,"), std::string::npos);
    EXPECT_NE(rows[2].find("\"trial\",2,"), std::string::npos);
    EXPECT_NE(rows[5].find("\"trial\",3,"), std::string::npos);
    EXPECT_NE(ws.PaneText().find("    3  "), std::string::npos);
    // The group says how far it came, after the table, and a box says it once the run is over.
    const std::string stopped = "Scoring group 1 stopped after 1 of 2 files";
    EXPECT_NE(ws.PaneText().find("%\r\n\r\n" + stopped + "\r\n"), std::string::npos)
        << ws.PaneText();
    ASSERT_FALSE(ws.Boxes().empty());
    EXPECT_EQ(ws.Boxes().back().text, stopped);
}

TEST_F(RunsTest, UnreadableEssaysAreNamedNotScored) {
    TrainFruitAndTools();
    const std::string missing = gProject.path2train[1] + "a2";
    // The file is deleted after training, so the database still lists it and the run comes upon
    // it. It must drop out of the accuracy too: counting it as wrong would give 75% instead of
    // 100%.
    std::filesystem::remove(missing);
    gScoringOptions.What = 2;
    ScoreEssays();
    const std::string pane = ws.PaneText();
    EXPECT_NE(
        pane.find("Could not read 1 essay files; they were not scored:\r\n   " + missing + "\r\n"),
        std::string::npos);
    EXPECT_NE(pane.find("Accuracy =   100. %"), std::string::npos);  // 3 of 3 read
}

TEST_F(RunsTest, TickedTrainingEssaysAreUntrained) {
    TrainFruitAndTools();
    // An essay filed under group 1 but made of group 2's words, so it is misclassified even though
    // it was trained and turns up in the error list.
    const std::string odd = Write(gProject.path2train[1], "a3", "hammer wrench drill hammer");
    TrainKind(1);
    gScoringOptions.What = 2;
    gScoringOptions.ShowErrors = 1;
    SetErrorListHook([](MisclassificationList& list, int32_t what, int32_t) {
        EXPECT_EQ(what, 2);
        // Ticks every entry and hands the chosen paths back through the list. With the return
        // value 1 the run then untrains them, so a3 loses its word mark and group 1 falls from 3
        // essays to 2.
        list.paths = CheckedEntries(list, std::vector<bool>(list.Count(), true));
        return 1;
    });
    ScoreEssays();
    EXPECT_EQ(Number("select isinwords from calib where filen='" + odd + "'"), 0);
    EXPECT_EQ(Number("select g1 from trainsize"), 2);
}

TEST_F(RunsTest, NoErrorsIsSaidInABox) {
    TrainFruitAndTools();
    gScoringOptions.What = 2;
    gScoringOptions.ShowErrors = 1;
    ScoreEssays();
    ASSERT_FALSE(ws.Boxes().empty());
    EXPECT_EQ(ws.Boxes().back().text, "No errors");
    EXPECT_EQ(ws.Boxes().back().title, "Error analysis");
}

TEST_F(RunsTest, OneEssayReportAndEmptyText) {
    TrainFruitAndTools();
    gScoringOptions.What = 4;
    ScoreEssays();
    ASSERT_EQ(ws.Boxes().size(), 1u);
    EXPECT_EQ(ws.Boxes()[0].text, "You need to enter text");
    EXPECT_EQ(ws.PaneText(), "");

    for (int model : {1, 2}) {
        // Without clearing, the checks for the second model could be met by text that the first
        // one left in the pane.
        ws.PaneSetText("");
        gScoringOptions.Model = model;
        // Capitals and punctuation must not hinder the match with the trained words. The report
        // lists the token in lower case but repeats the essay exactly as typed.
        gScoringOptions.OneEssayText = "Hammer, wrench and a DRILL.";
        ScoreEssays();
        const std::string pane = ws.PaneText();
        EXPECT_NE(pane.find("belongs in group 2\r\n"), std::string::npos) << pane;
        EXPECT_NE(pane.find("hammer"), std::string::npos);
        EXPECT_NE(pane.find("---------------\r\nHammer, wrench and a DRILL.\r\n\r\n\r\n"),
                  std::string::npos);
        EXPECT_EQ(BernoulliCacheCount(), 0);
    }
}

// One message per coded kind, not one per essay; the run still goes on (priors only).
TEST_F(RunsTest, NothingTrainedIsSaidOncePerKind) {
    Write(gProject.path2trial[1], "x1", "apple melon");
    Write(gProject.path2trial[2], "y1", "wrench hammer");
    gScoringOptions.What = 1;
    // With words and phrases both coded, two essays would bring four boxes if each essay
    // complained; two are expected. On priors alone both essays land in the same group, which
    // makes one of two right.
    gScoringOptions.Phrases = 1;
    ScoreEssays();
    ASSERT_EQ(ws.Boxes().size(), 2u);
    EXPECT_EQ(ws.Boxes()[1].text, "Database error. Nothing trained?");
    EXPECT_NE(ws.PaneText().find("Accuracy =    50. %"), std::string::npos);
}

// A statement that fails stops the command with the database's message; nothing is reported
// from the empty results (no accuracy, no list, no counts of 0).
TEST_F(RunsTest, FailingStatementsStopWithTheDatabasesMessage) {
    // box is how the message must begin, and neverInPane is a piece of the report that would show
    // the command went on after the failure.
    struct Case {
        const char* name;
        std::function<void()> command;
        const char* box;
        const char* neverInPane;
    };
    const Case cases[] = {
        {"score", [] { ScoreEssays(); },
         "Database error: the probabilities could not be recomputed.\r\n", "Accuracy"},
        {"top words", [] { ListTopTokens(1); },
         "Database error: the probabilities could not be recomputed.\r\n", "Top Words"},
        {"statistics", [] { DatabaseStats(); }, "Statistics stopped: the database failed.\r\n",
         "Number of rare tokens"},
    };
    Write(gProject.path2trial[1], "x1", "apple melon");
    SetTrainsize({1, 1});
    gScoringOptions.What = 1;
    // The token table is gone: every statement on it fails.
    Exec("ALTER TABLE run1 RENAME TO run1_gone");
    for (const Case& c : cases) {
        // Boxes pile up over the cases, so the count taken before the command is also the index of
        // the box it adds.
        const std::size_t before = ws.Boxes().size();
        ws.PaneSetText("");
        c.command();
        ASSERT_EQ(ws.Boxes().size(), before + 1) << c.name;
        const std::string& box = ws.Boxes()[before].text;
        EXPECT_EQ(box.rfind(c.box, 0), 0u) << c.name << ": " << box;
        // The table's name is not part of the fixed opening text, so finding it shows that the
        // database's own message was passed on.
        EXPECT_NE(box.find("run1"), std::string::npos) << box;
        EXPECT_EQ(ws.PaneText().find(c.neverInPane), std::string::npos) << c.name;
    }
}

// The training essays that cannot be listed are no empty training set: the run stops with the
// database's message instead of scoring none.
TEST_F(RunsTest, TrainedFilesThatCannotBeListedStopTheRun) {
    TrainFruitAndTools();
    // The rename has to follow the training, which needs the table. From then on the list of
    // trained files cannot be read.
    Exec("ALTER TABLE calib RENAME TO calib_gone");
    gScoringOptions.What = kScoreTrain;
    EXPECT_FALSE(ScoreEssays());
    ASSERT_FALSE(ws.Boxes().empty());
    const std::string& box = ws.Boxes().back().text;
    EXPECT_EQ(box.rfind("Scoring stopped: the database failed.\r\n", 0), 0u) << box;
    EXPECT_NE(box.find("calib"), std::string::npos) << box;
    EXPECT_EQ(ws.PaneText().find("Accuracy"), std::string::npos);
}

TEST_F(RunsTest, OptionsDialogCancelStopsTheCommand) {
    TrainFruitAndTools();
    SetScoringOptionsDialogHook([](ScoringOptions&) { return 0; });
    ScoreEssays();
    // Has to be reset here because TearDown clears only the error list hook. Left in place, it
    // would cancel the scoring commands of later tests.
    SetScoringOptionsDialogHook(nullptr);
    EXPECT_EQ(ws.PaneText(), "");
}

}  // namespace
