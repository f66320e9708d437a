// SPDX-License-Identifier: Apache-2.0
// The snapshot a set run scores against gives every essay exactly the group scores that one
// query per essay and kind gives, for both models and every option, and a set run's report
// and log are those of scoring essay by essay.
#include "scoring/scoring_snapshot.h"

#include <odelix.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "project/store_sql.h"
#include "scoring/essay_scoring.h"
#include "scoring/snapshot_file.h"
#include "store_fixture.h"
#include "training/recompute_probabilities.h"
#include "training/store_upgrade.h"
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

class KeptRowsTest : public SnapshotTest {
  protected:
    void SetUp() override {
        SnapshotTest::SetUp();
        UpgradeStore();
        texts = WriteCorpus();
        ASSERT_TRUE(TrainKind(kWord));
        gScoringOptions = ScoringOptions{};
        gScoringOptions.Words = 1;
        gScoringOptions.LowInfoTokens = 1;
        file = SnapshotPath("run1", kWord);
    }
    // Loads the snapshot, checks every essay's scores against one query per essay, and tells
    // whether the rows came from the kept file.
    bool FromFile(const std::string& what) {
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
    }
    std::string Db() const { return dir_ + gProject.sname + ".db"; }
    // The database's bytes (closed, so that nothing of it waits in the journal).
    std::string Bytes() {
        SQL_CloseDatabase(1);
        const std::string bytes = testsupport::ReadFile(Db());
        Reopen();
        return bytes;
    }
    // Writes bytes into the existing file, as `cat >` or `cp` onto it does: same inode, same
    // birth time.
    void Overwrite(const std::string& bytes) {
        SQL_CloseDatabase(1);
        {
            std::ofstream out(Db(), std::ios::binary | std::ios::in | std::ios::out);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        std::filesystem::resize_file(Db(), bytes.size());
        Reopen();
    }
    void Reopen() {
        int32_t prompt = 0;
        ASSERT_LE(SQL_OpenDatabase(1, "DSN=" + gProject.sname, prompt), 1);
        UpgradeStore();
    }
    void TrainOne(const std::string& name, const std::string& text) {
        const std::string path = Essay(1, name, text);
        ASSERT_TRUE(TrainKind(kWord));
        std::filesystem::remove(path);
    }

    std::vector<std::string> texts;
    std::string file;
};

// A set run keeps its rows in a file beside the database; the next run with the same model and
// options reads them from there with the same scores, and a file that no longer fits the
// database (other counts, damaged bytes, another database file at the same place) is never used.
TEST_F(KeptRowsTest, KeptRowsAreReadOnlyWhileTheyFitTheDatabase) {
    EXPECT_FALSE(FromFile("first run"));
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the file system keeps no birth times";
    EXPECT_TRUE(FromFile("second run"));

    Essay(1, "more.txt", "river stone garden flower walking the river again");
    ASSERT_TRUE(TrainKind(kWord));
    EXPECT_FALSE(FromFile("after training"));
    EXPECT_TRUE(FromFile("once more"));

    {
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
        damage.put('\x7f');
    }
    EXPECT_FALSE(FromFile("damaged file"));

    // The same tables in a new database file: the kept rows were not read from it.
    ASSERT_TRUE(FromFile("rewritten"));
    const std::string db = dir_ + gProject.sname + ".db";
    SQL_CloseDatabase(1);
    std::filesystem::copy_file(db, db + ".copy");
    std::filesystem::remove(db);
    std::filesystem::rename(db + ".copy", db);
    int32_t prompt = 0;
    ASSERT_LE(SQL_OpenDatabase(1, "DSN=" + gProject.sname, prompt), 1);
    UpgradeStore();
    EXPECT_FALSE(FromFile("another database file"));
}

// The rows kept from one state of the database are never used for another that shows the same
// model version: an older copy put back and trained on, or another database with the same
// history written into the same file.
TEST_F(KeptRowsTest, AnotherStateOfTheSameFileNeverUsesTheKeptRows) {
    const std::string start = Bytes();
    TrainOne("other.txt", "network compute data computer network data with compute");
    const std::string other = Bytes();
    Overwrite(start);
    TrainOne("more.txt", "river stone garden flower walking the river again river stone");
    EXPECT_FALSE(FromFile("first run"));
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the file system keeps no birth times";
    ASSERT_TRUE(FromFile("second run"));
    const std::string kept = Bytes();

    // A backup from before, put back, then other essays trained: as many writes as the kept
    // state had.
    Overwrite(start);
    TrainOne("other.txt", "network compute data computer network data with compute");
    EXPECT_FALSE(FromFile("older copy put back and trained"));

    // The kept state once more (its rows kept again), then another database of the same
    // history over it.
    Overwrite(kept);
    FromFile("the kept state");
    ASSERT_TRUE(FromFile("the kept state, kept"));
    Overwrite(other);
    EXPECT_FALSE(FromFile("another database written over it"));
}

// The kept file cut into the pieces its writer summed (magic, key, groups, then each part's
// length and its elements), so that a test can change one and sum the file again.
struct KeptFile {
    std::vector<std::string> pieces;

    explicit KeptFile(const std::string& bytes) {
        size_t at = 0;
        auto take = [&](size_t n) {
            pieces.push_back(bytes.substr(at, n));
            at += n;
        };
        auto counted = [&](size_t element) {
            uint64_t n = 0;
            std::memcpy(&n, bytes.data() + at, 8);
            take(8);
            take(n * element);
        };
        take(8);
        counted(1);
        take(4);
        for (size_t element : {1, 8, 8, 4, 4}) counted(element);
    }
    // FNV-1a as the file sums itself: eight bytes at a time, then the tail byte by byte.
    std::string Bytes() const {
        uint64_t hash = 14695981039346656037ull;
        std::string out;
        for (const std::string& piece : pieces) {
            size_t i = 0;
            for (; i + 8 <= piece.size(); i += 8) {
                uint64_t word;
                std::memcpy(&word, piece.data() + i, 8);
                hash = (hash ^ word) * 1099511628211ull;
            }
            for (; i < piece.size(); ++i)
                hash = (hash ^ static_cast<unsigned char>(piece[i])) * 1099511628211ull;
            out += piece;
        }
        out.append(reinterpret_cast<const char*>(&hash), 8);
        return out;
    }
    std::string& Slots() { return pieces.back(); }
    std::string& Order() { return pieces[pieces.size() - 3]; }
};

// A damaged or crafted file is refused before any of it is used: a length that claims more
// than the file holds (without allocating it), an index that would make a search spin, or
// something at the file's place that is not a regular file (never waited on).
TEST_F(KeptRowsTest, ADamagedOrCraftedFileIsRefusedWithoutCrashOrWait) {
    EXPECT_FALSE(FromFile("first run"));
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the file system keeps no birth times";
    const std::string good = testsupport::ReadFile(file);
    ASSERT_EQ(KeptFile(good).Bytes(), good);

    // One bit of the token bytes' length: 16 GiB more than there are.
    KeptFile flipped(good);
    flipped.pieces[4][4] ^= 0x04;
    // Every index slot taken: a token not in it would be searched for ever.
    KeptFile full(good);
    for (size_t i = 0; i < full.Slots().size(); i += 4) {
        const uint32_t one = 1;
        std::memcpy(full.Slots().data() + i, &one, 4);
    }
    // Two places of the order swapped: the rows are no longer sorted.
    KeptFile unsorted(good);
    std::swap_ranges(unsorted.Order().begin(), unsorted.Order().begin() + 4,
                     unsorted.Order().begin() + 4);
    std::string bit = good;
    bit[good.size() / 2] ^= 0x10;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a length far beyond the file", flipped.Bytes()},
        {"every index slot taken", full.Bytes()},
        {"rows out of order", unsorted.Bytes()},
        {"one bit flipped", bit},
        {"the file cut short", good.substr(0, good.size() / 2)},
    };
    for (const auto& c : cases) {
        testsupport::WriteFile(file, c.bytes);
        EXPECT_FALSE(FromFile(c.what)) << c.what;
        ASSERT_TRUE(FromFile(std::string("rewritten after ") + c.what)) << c.what;
    }
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(FromFile("a FIFO at the file's place"));
    std::filesystem::remove(file);
}

}  // namespace
