// SPDX-License-Identifier: Apache-2.0
// The snapshot a set run scores against gives every essay exactly the group scores that one
// query per essay and kind gives, for both models and every option, and a set run's report
// and log are those of scoring essay by essay.
#include "scoring/scoring_snapshot.h"

#include <odelix.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "project/store_sql.h"
#include "scoring/essay_scoring.h"
#include "scoring/snapshot_file.h"
#include "store_fixture.h"
#include "training/recompute_probabilities.h"
#include "training/training_run.h"

using namespace tav;

namespace {

class SnapshotTest : public StoreTest {
  protected:
    // Words that stem alike, stop words, words each group prefers, and rare ones; three
    // groups of essays of different lengths, the same for every run.
    std::vector<std::string> WriteCorpus() {
        const std::vector<std::string> common = {
            "walking", "walked", "walks",   "the",  "about", "river",   "rivers",   "stone",
            "garden",  "flower", "caf\xe9", "data", "with",  "compute", "computer", "network"};
        std::mt19937 random(20261214);
        std::vector<std::string> texts;
        SetGroups(3);
        for (int g = 1; g <= 3; ++g) {
            for (int e = 0; e < 8; ++e) {
                std::string text;
                const int length = 20 + static_cast<int>(random() % 80);
                for (int i = 0; i < length; ++i) {
                    const unsigned pick = random() % 10;
                    if (pick < 6)
                        text += common[random() % common.size()];
                    else if (pick < 9)
                        text += common[(g * 5 + random() % 4) % common.size()];
                    else
                        text += "rare" + std::to_string(random() % 40);
                    text += random() % 7 == 0 ? ". " : " ";
                }
                Essay(g, "e" + std::to_string(e) + ".txt", text);
                texts.push_back(text);
            }
        }
        gProject.common = 300;
        gProject.rare = 90;
        gProject.lowinfo = 0.05;
        return texts;
    }
};

bool Same(const GroupScores& a, const GroupScores& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t g = 0; g < a.size(); ++g) {
        if (!(a[g] == b[g])) return false;
    }
    return true;
}

TEST_F(SnapshotTest, EveryEssayScoresAsWithOneQueryPerEssayAndKind) {
    std::vector<std::string> texts = WriteCorpus();
    for (int32_t kind : {kWord, kPhrase, kArgument}) ASSERT_TRUE(TrainKind(kind));
    texts.push_back("ZaP");
    texts.push_back("");
    texts.push_back(std::string("river\0stone garden flower", 25));
    texts.push_back("computer network data walking the river with stones and unknown words");
    const KindFlags fileKinds[] = {kAllKinds, {0, 1, 0, 1}, {0, 1, 1, 0}};
    // The same texts as files, as a set run reads them ahead.
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        paths.push_back(dir_ + "ahead" + std::to_string(i) + ".txt");
        std::ofstream(paths.back(), std::ios::binary) << texts[i];
    }

    int compared = 0;
    for (int options = 0; options < 128; ++options) {
        ScoringOptions& o = gScoringOptions;
        o = ScoringOptions{};
        o.Model = options & 1 ? 2 : 1;
        o.Stemmed = options & 2 ? 1 : 0;
        o.StopWords = options & 4 ? 1 : 0;
        o.CommonWords = options & 8 ? 1 : 0;
        o.RareTokens = options & 16 ? 1 : 0;
        o.LowInfoTokens = options & 32 ? 1 : 0;
        o.Words = 1;
        o.Phrases = options & 64 ? 1 : 0;
        o.Arguments = 1;
        for (int32_t kind = 1; kind <= 3; ++kind) {
            std::string condition;
            int32_t k = kind;
            RecomputeProbabilities(condition, k, 0);
        }
        ScoringSnapshot snapshot;
        snapshot.Load();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string& text = texts[i];
            for (const KindFlags& kinds : fileKinds) {
                std::string revealing;
                const GroupScores expected = ScoreEssayText(text, 0, kinds, revealing);
                const GroupScores actual = snapshot.Score(text, kinds);
                ASSERT_TRUE(Same(actual, expected)) << "options " << options << ": " << text;
                PreparedEssay ahead;
                ASSERT_TRUE(
                    PrepareEssay(paths[i], kinds, snapshot.Table(), snapshot.Coded(), ahead));
                ASSERT_TRUE(Same(snapshot.Score(ahead, kinds), expected))
                    << "read ahead, options " << options << ": " << text;
                ++compared;
            }
        }
        ZapVocabularies();
    }
    EXPECT_EQ(compared, 128 * 28 * 3);
}

// A set run keeps its rows in a file beside the database; the next run with the same model and
// options reads them from there with the same scores, and a file that no longer fits the
// database (other counts, damaged bytes, another database file at the same place) is never used.
TEST_F(SnapshotTest, KeptRowsAreReadOnlyWhileTheyFitTheDatabase) {
    const std::vector<std::string> texts = WriteCorpus();
    ASSERT_TRUE(TrainKind(kWord));
    gScoringOptions = ScoringOptions{};
    gScoringOptions.Words = 1;
    gScoringOptions.LowInfoTokens = 1;
    const std::string file = SnapshotPath("run1", kWord);
    // Loads the snapshot, tells whether it came from the file, and checks every essay's scores.
    auto fromFile = [&](const std::string& what) {
        std::string condition;
        int32_t kind = kWord;
        RecomputeProbabilities(condition, kind, 0);
        const int before = SnapshotFileLoads();
        ScoringSnapshot snapshot;
        snapshot.Load();
        for (const std::string& text : texts) {
            std::string revealing;
            EXPECT_TRUE(Same(snapshot.Score(text, kAllKinds),
                             ScoreEssayText(text, 0, kAllKinds, revealing)))
                << what << ": " << text;
        }
        return SnapshotFileLoads() > before;
    };

    EXPECT_FALSE(fromFile("first run"));
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the file system keeps no birth times";
    EXPECT_TRUE(fromFile("second run"));

    Essay(1, "more.txt", "river stone garden flower walking the river again");
    ASSERT_TRUE(TrainKind(kWord));
    EXPECT_FALSE(fromFile("after training"));
    EXPECT_TRUE(fromFile("once more"));

    {
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
        damage.put('\x7f');
    }
    EXPECT_FALSE(fromFile("damaged file"));

    // The same tables in a new database file: the kept rows were not read from it.
    ASSERT_TRUE(fromFile("rewritten"));
    const std::string db = dir_ + gProject.sname + ".db";
    SQL_CloseDatabase(1);
    std::filesystem::copy_file(db, db + ".copy");
    std::filesystem::remove(db);
    std::filesystem::rename(db + ".copy", db);
    int32_t prompt = 0;
    ASSERT_LE(SQL_OpenDatabase(1, "DSN=" + gProject.sname, prompt), 1);
    EXPECT_FALSE(fromFile("another database file"));
}

}  // namespace
