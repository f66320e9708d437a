// SPDX-License-Identifier: Apache-2.0
// The model version kept with the counts: probabilities are recomputed only when the counts or
// the inputs changed, a reader whose stamps are stale computes the very numbers a recomputation
// would store, a read-only database scores as the writer does, and only transient refusals are
// tried again.
#include <odelix.h>

#include <cmath>
#include <random>

#include "project/store_sql.h"
#include "scoring/score_essays.h"
#include "scoring/score_files.h"
#include "store_fixture.h"
#include "training/recompute_probabilities.h"
#include "training/training_run.h"
#include "training/write_retry.h"

using namespace tav;

namespace {

class ModelVersionTest : public StoreTest {
  protected:
    // Three groups of essays that share words, prefer some, and hold rare ones.
    void WriteCorpus() {
        const std::vector<std::string> words = {"walking", "walked", "walks",  "the",
                                                "about",   "river",  "rivers", "stone",
                                                "garden",  "flower", "data",   "network"};
        std::mt19937 random(20261215);
        SetGroups(3);
        for (int g = 1; g <= 3; ++g) {
            for (int e = 0; e < 6; ++e) {
                std::string text;
                for (int i = 0, n = 20 + static_cast<int>(random() % 60); i < n; ++i) {
                    const unsigned pick = random() % 10;
                    text += pick < 6   ? words[random() % words.size()]
                            : pick < 9 ? words[(g * 4 + random() % 3) % words.size()]
                                       : "rare" + std::to_string(random() % 30);
                    text += " ";
                }
                Essay(g, "e" + std::to_string(e) + ".txt", text);
            }
        }
        gProject.common = 300;
        gProject.rare = 90;
        gProject.lowinfo = 0.05;
    }

    double Writes() { return Number("select writes from model"); }
    double Number(const std::string& sql) {
        SQL_Statement(1, 1, 3, sql);
        SQL_FetchResult(1, 1, 0);
        return SQL_ResultColumnFloat(1, 1, 1);
    }

    // sum, p1..p3 and entropy of the rows a kind's scoring reads, in row order, read through
    // ModelFrom (the table, or the query computing them).
    std::vector<double> Derived(const std::string& table, int32_t kind) {
        std::string condition;
        int32_t k = kind;
        RecomputeProbabilities(condition, k, 1);
        std::vector<double> values;
        EXPECT_LE(SQL_Statement(1, 1, 3,
                                "select sum, p1, p2, p3, entropy from " + ModelFrom(table) +
                                    " where " + condition + " order by rowid"),
                  1);
        while (SQL_Okay(SQL_FetchResult(1, 1, 0)) && !SQL_EndOfData(1, 1)) {
            for (int32_t c = 1; c <= 5; ++c) values.push_back(SQL_ResultColumnFloat(1, 1, c));
        }
        return values;
    }

    void Recompute(int32_t kind) {
        std::string condition;
        int32_t k = kind;
        ASSERT_TRUE(RecomputeProbabilities(condition, k, 0));
    }
};

TEST_F(ModelVersionTest, RecomputesOnlyWhenCountsOrInputsChanged) {
    WriteCorpus();
    ASSERT_TRUE(TrainKind(kWord));
    EXPECT_EQ(Number("select counts from model"), Writes());  // training moved the version

    Recompute(kWord);
    const double afterFirst = Writes();
    EXPECT_GT(afterFirst, Number("select counts from model"));
    const std::string firstPane = ws.PaneText();
    Recompute(kWord);
    EXPECT_EQ(Writes(), afterFirst);  // nothing written the second time
    // The vocabulary line is printed as it was.
    const std::string line = firstPane.substr(firstPane.rfind("Vocabulary size"));
    EXPECT_EQ(ws.PaneText(), firstPane + line);

    gScoringOptions.StopWords = 0;  // another input
    Recompute(kWord);
    EXPECT_EQ(Writes(), afterFirst + 1);
    Essay(1, "late.txt", "walking river stone garden flower late words");
    ASSERT_TRUE(TrainKind(kWord));  // another counts version
    const double trained = Writes();
    Recompute(kWord);
    EXPECT_EQ(Writes(), trained + 1);

    // Training another kind leaves the words' probabilities current: nothing is recomputed.
    ASSERT_TRUE(TrainKind(kPhrase));
    const double phrases = Writes();
    Recompute(kWord);
    EXPECT_EQ(Writes(), phrases);
    Recompute(kPhrase);
    EXPECT_EQ(Writes(), phrases + 1);
}

TEST_F(ModelVersionTest, StaleStampsAreComputedAsARecomputationWouldStoreThem) {
    WriteCorpus();
    for (int32_t kind : {kWord, kPhrase, kArgument}) ASSERT_TRUE(TrainKind(kind));
    int compared = 0;
    for (int options = 0; options < 8; ++options) {
        gScoringOptions = ScoringOptions{};
        gScoringOptions.Model = options & 1 ? 2 : 1;
        gScoringOptions.Stemmed = options & 2 ? 1 : 0;
        gScoringOptions.StopWords = options & 4 ? 1 : 0;
        const std::string table = TokenTableForRecompute(gScoringOptions.Stemmed);
        for (int32_t kind : {kWord, kPhrase, kArgument}) {
            Recompute(kind);
            const std::vector<double> stored = Derived(table, kind);
            ASSERT_FALSE(stored.empty());
            // Another writer's commit makes every stamp stale; the stored numbers are wiped so
            // that nothing can be copied from them.
            Exec(
                "update model set counts = counts + 1000, counts1 = counts1 + 1000, "
                "counts2 = counts2 + 1000, counts3 = counts3 + 1000");
            Exec("update " + table + " set sum = 0, p1 = 0, p2 = 0, p3 = 0, entropy = 0");
            {
                ModelReading reading;
                ASSERT_TRUE(reading.Check({kind}));
                EXPECT_TRUE(reading.Computed());
                const std::vector<double> computed = Derived(table, kind);
                ASSERT_EQ(computed.size(), stored.size());
                for (std::size_t i = 0; i < stored.size(); ++i) {
                    ASSERT_NEAR(computed[i], stored[i], 1e-12 * std::max(1.0, std::fabs(stored[i])))
                        << "options " << options << " kind " << kind << " value " << i;
                    ++compared;
                }
            }
            EXPECT_EQ(ModelFrom(table), table);  // the reading ended
            Exec("delete from probstamp");
        }
    }
    EXPECT_GT(compared, 1000);
}

TEST_F(ModelVersionTest, AReadOnlyDatabaseScoresAsTheWriter) {
    WriteCorpus();
    for (int32_t kind : {kWord, kPhrase, kArgument}) ASSERT_TRUE(TrainKind(kind));
    std::vector<EssayToScore> essays;
    for (int g = 1; g <= 3; ++g) {
        EssayToScore e;
        e.path = gProject.path2train[g] + "e1.txt";
        essays.push_back(e);
    }
    EssayToScore typed;
    typed.hasText = true;
    typed.text = "the river walking garden network data flower";
    essays.push_back(typed);
    gScoringOptions.Words = gScoringOptions.Phrases = gScoringOptions.Arguments = 1;
    std::vector<EssayVerdict> before;
    ASSERT_TRUE(ScoreEssayList(essays, before));  // stamps now current for these options

    // Options whose probabilities were never stored: the writer recomputes, the reader cannot.
    gScoringOptions.StopWords = 0;
    gScoringOptions.Model = 2;
    const std::size_t paneFrom = ws.PaneText().size();
    std::vector<EssayVerdict> writer;
    ASSERT_TRUE(ScoreEssayList(essays, writer));
    const std::string writerLines = ws.PaneText().substr(paneFrom);
    // The reader's copy without the writer's recomputation: no stamp, no stored probability.
    Exec("delete from probstamp");
    for (const char* table : {"run1", "stem"})
        Exec(std::string("update ") + table + " set p1 = 0, p2 = 0, p3 = 0, entropy = 0");

    SQL_CloseDatabase(1);
    int32_t prompt = 0;
    ASSERT_LE(
        SQL_OpenDatabase(1, "DRIVER=SQLite3;Database=file:" + dir_ + "essays.db?mode=ro;", prompt),
        1);
    EXPECT_FALSE(SQL_Okay(SQL_Statement(1, 1, 3, "update model set writes = writes + 1")));
    const std::size_t readerFrom = ws.PaneText().size();
    std::vector<EssayVerdict> reader;
    ASSERT_TRUE(ScoreEssayList(essays, reader));
    EXPECT_EQ(ws.PaneText().substr(readerFrom), writerLines);  // the same vocabulary lines
    ASSERT_EQ(reader.size(), writer.size());
    for (std::size_t i = 0; i < writer.size(); ++i) {
        EXPECT_EQ(reader[i].predicted, writer[i].predicted);
        for (std::size_t g = 1; g < writer[i].scores.size(); ++g)
            EXPECT_NEAR(static_cast<double>(reader[i].scores[g]),
                        static_cast<double>(writer[i].scores[g]), 1e-12);
    }
}

TEST(WriteRetryTest, OnlyTransientRefusalsAreTriedAgain) {
    const struct {
        Engine engine;
        const char* state;
        int32_t native;
        bool transient;
        bool clusterNode = false;
    } cases[] = {
        {Engine::Mariadb, "40001", 1213, true},    // deadlock, a cluster's certification failure
        {Engine::Mariadb, "HY000", 1205, true},    // lock wait timeout
        {Engine::Mariadb, "HY000", 1213, true},    // a driver that gives no state of its own
        {Engine::Postgres, "40001", 7, true},      // serialization failure
        {Engine::Postgres, "40P01", 7, true},      // deadlock
        {Engine::Mariadb, "42000", 1142, false},   // no UPDATE right
        {Engine::Mariadb, "23000", 1062, false},   // duplicate key on a single server
        {Engine::Mariadb, "23000", 1062, true, true},  // on a cluster node: another node's rows
        {Engine::Mariadb, "42000", 1142, false, true},  // rights stay permanent on a cluster
        {Engine::Postgres, "42501", 7, false},     // permission denied
        {Engine::Postgres, "HY000", 1205, false},  // MariaDB's numbers mean nothing elsewhere
        {Engine::Sqlite, "HY000", 5, false},       // "database is locked", after its own wait
        {Engine::Sqlite, "HY000", 8, false},       // a read-only file
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTransientRefusal(c.engine, c.state, c.native, c.clusterNode), c.transient)
            << c.state << " " << c.native;
    }
}

TEST(WriteRetryTest, LimitsComeFromTheEnvironmentOrStayAtTheirDefaults) {
    const struct {
        const char* text;
        int32_t tries, seconds;
    } cases[] = {{nullptr, 20, 300}, {"5/60", 5, 60}, {"1/0", 1, 0},
                 {"0/60", 20, 300},  {"5", 20, 300},  {"5/60s", 20, 300}};
    for (const auto& c : cases) {
        const RetryLimits limits = ParseRetryLimits(c.text);
        EXPECT_EQ(limits.tries, c.tries) << (c.text ? c.text : "unset");
        EXPECT_EQ(limits.seconds, c.seconds) << (c.text ? c.text : "unset");
    }
}

}  // namespace
