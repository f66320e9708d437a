// SPDX-License-Identifier: Apache-2.0
// Batched training and untraining against the per-essay statements as the reference: the same
// corpus trained both ways gives the same tables, row by row (in insertion order) and column by
// column, for words, phrases and arguments in both tables; untraining both ways likewise.
#include <odelix.h>

#include "project/provisioning.h"
#include "project/store_sql.h"
#include "store_fixture.h"
#include "text/text_folding.h"
#include "training/essay_digest.h"
#include "training/essay_file.h"
#include "training/recompute_probabilities.h"
#include "training/token_counts.h"
#include "training/token_store.h"
#include "training/training_run.h"
#include "training/untrain_files.h"

using namespace tav;

namespace {

// Trains one corpus twice, once with TrainKind and once with the per-essay statements, and
// compares the two databases as text dumps. SetUp provisions both over the same training folders,
// so file paths agree in the dumps; Use switches connection 1 between them, and the helpers work
// on whichever is open. The kinds run in the order of kKinds: the reference's word pass inserts a
// file's calib row, which its later passes update, and arguments are made from words counted
// before.
constexpr int kGroups = 3;
constexpr int32_t kKinds[] = {kWord, kPhrase, kArgument};

class BatchTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        SQL_CloseDatabase(1);
        SetGroups(kGroups);
        for (const char* name : {"batched", "reference"}) {
            // The projects differ in name alone, so both train on the one set of files that
            // WriteCorpus writes.
            ProjectInfo p = gProject;
            p.sname = name;
            ASSERT_TRUE(ProvisionDatabase(p));
        }
        WriteCorpus();
    }

    // Closes connection 1 before reopening it on the other database. ODBC reports success as 0 and
    // success with a message as 1, hence the bound.
    void Use(const std::string& sname) {
        SQL_CloseDatabase(1);
        int32_t prompt = 0;
        ASSERT_LE(SQL_OpenDatabase(1, "DSN=" + sname, prompt), 1);
    }

    // Shared words make known tokens; group words make differences; a token over 101
    // occurrences, tokens over 255 bytes, bytes outside ASCII, stop words in pairs, and essays
    // too short to count.
    void WriteCorpus() {
        const std::string shared[] = {"apple", "pear",  "walking", "walked",      "the",
                                      "about", "river", "stone",   "caf\xe9\xe9", "n\xefve"};
        const std::string longWord(300, 'x'), otherLong(260, 'y');
        for (int g = 1; g <= kGroups; ++g) {
            for (int e = 0; e < 7; ++e) {
                std::string text;
                for (int i = 0; i < 40 + 9 * e; ++i) {
                    // The step g+2 decides how many shared words a group sees: step 3 in group 1
                    // reaches all ten, step 4 in group 2 reaches five, step 5 in group 3 just two.
                    text += shared[(i * (g + 2) + e) % 10] + " ";
                    if (i % (g + 3) == 0) text += "group" + std::to_string(g) + "word ";
                    // Here i is e plus a multiple of 11, so the number is a multiple of 11 too and
                    // recurs between essays: e=0, i=11 and e=1, i=1 both give rare11.
                    if (i % 11 == e) text += "rare" + std::to_string(e * 10 + i) + " ";
                }
                if (e == 2) {
                    for (int i = 0; i < 130; ++i) text += "often ";
                }
                if (e % 3 == 0) text += longWord + " " + otherLong + " " + longWord + " ";
                // The quote in the name of essay 4 must be doubled in the calib statements, or
                // they would not parse.
                Essay(g, "e" + std::to_string(e) + (e == 4 ? "'s.txt" : ".txt"), text);
            }
            Essay(g, "short.txt", "  tiny  ");
        }
    }

    // Every column of every row, in the order the rows were inserted.
    std::string FullDump() {
        // The rowid is part of each line, so equal rows inserted in a different order still make
        // the dumps differ.
        std::string out;
        const std::string columns =
            "Vocab||'|'||v1||','||v2||','||v3||','||v4||','||v5||'|'||w1||','||w2||','||w3||','"
            "||w4||','||w5||'|'||sum||'|'||p1||','||p2||','||p3||','||p4||','||p5||'|'||entropy"
            "||'|'||isword||isphrase||isarg||isstop||keep";
        for (const char* table : {"run1", "stem"}) {
            for (const std::string& row :
                 Texts("select rowid||':'||" + columns + " from " + table + " order by rowid"))
                out += std::string(table) + ":" + row + "\n";
        }
        for (const std::string& row :
             Texts("select rowid||':'||filen||'|'||gr||isinwords||isinphrases||isinargs||'|'||"
                   "digest from calib order by rowid"))
            out += "calib:" + row + "\n";
        return out + "trainsize:" + Texts("select g1||','||g2||','||g3 from trainsize")[0];
    }

    // Training as one essay at a time: the statements of the count updates for each file.
    void TrainOneEssayAtATime(int32_t kind) {
        // Arguments depend on which words are frequent, so the probabilities of both tables are
        // recomputed before the first argument is counted.
        if (kind == kArgument) {
            for (int32_t stemmed : {1, 2}) {
                gScoringOptions.Stemmed = stemmed;
                std::string condition;
                int32_t k = kWord;
                RecomputeProbabilities(condition, k, 0);
            }
            gScoringOptions.Stemmed = 0;
        }
        for (int g = 1; g <= kGroups; ++g) {
            std::vector<std::string> names;
            ASSERT_TRUE(ListEssayFiles(gProject.path2train[g], names));
            for (const std::string& name : names) {
                const std::string path = gProject.path2train[g] + name;
                std::string bytes;
                ReadEssayFile(path, bytes);
                const std::string text = TrimBlanks(bytes);
                // short.txt trims to the 4 bytes of "tiny" and is skipped, leaving no calib row
                // and no essay count.
                if (text.size() <= 5) continue;
                ASSERT_TRUE(AddTokens(FoldText(text), g, kind, kUnstemmedTable));
                ASSERT_TRUE(AddTokens(FoldText(text), g, kind, kStemmedTable));
                // The digest is taken from the bytes as read, not from the trimmed or folded text.
                const std::string digest = EssayDigest(bytes);
                ASSERT_TRUE(RunStoreSql(kind == kWord ? CalibInsertSql(path, g, kind, digest)
                                                      : CalibSetSql(path, g, kind, digest)));
            }
        }
    }

    // Entries carry two leading blanks, the form handed to UntrainFiles; UntrainOneEssayAtATime
    // cuts them off again.
    std::vector<std::string> TrainedPaths() {
        std::vector<std::string> entries;
        for (const std::string& path : Texts("select filen from calib order by rowid"))
            entries.push_back("  " + path);
        return entries;
    }

    void UntrainOneEssayAtATime() {
        for (const std::string& entry : TrainedPaths()) {
            const std::string path = entry.substr(2);
            double row[4] = {};
            ASSERT_EQ(QueryRow(CalibRowSql(path), 4, row), 1);
            // CalibRowSql selects the three kind flags and then the group, so the group is column
            // 3.
            const int g = static_cast<int>(row[3]);
            std::string text;
            ReadEssayFile(path, text);
            text = FoldText(text);
            for (int32_t kind : {kPhrase, kArgument, kWord}) {
                ASSERT_TRUE(SubtractTokens(text, g, kind, kUnstemmedTable));
                ASSERT_TRUE(SubtractTokens(text, g, kind, kStemmedTable));
                ASSERT_TRUE(RunStoreSql(CalibClearSql(path, g, kind)));
            }
            // SubtractTokens leaves trainsize alone, so the essay is taken off once per file,
            // after all kinds.
            ASSERT_TRUE(RunStoreSql(TrainsizeSubtractSql(g)));
        }
    }
};

TEST_F(BatchTest, BatchedTablesEqualOneEssayAtATime) {
    Use("reference");
    for (int32_t kind : kKinds) TrainOneEssayAtATime(kind);
    const std::string expected = FullDump();
    // Essay 2 of each group holds "often" 130 times, so a correct reference shows 130 in all three
    // groups.
    ASSERT_NE(expected.find(":often|130.0,130.0,130.0,"), std::string::npos);

    Use("batched");
    for (int32_t kind : kKinds) ASSERT_TRUE(TrainKind(kind));
    EXPECT_EQ(FullDump(), expected);
    // Two dumps lacking arguments or long tokens would also be equal, so their presence is checked
    // separately.
    EXPECT_GT(Number("select count(*) from run1 where isarg=1"), 0);
    EXPECT_GT(Number("select count(*) from stem where isarg=1"), 0);
    EXPECT_GT(Number("select count(*) from run1 where length(Vocab) > 255"), 0);

    // Untraining every file: both ways give the same tables, with every count back at 0.
    ASSERT_TRUE(UntrainFiles(TrainedPaths()));
    // Rows stay in the tables with zero counts, so this dump still compares tokens and their
    // order.
    const std::string batchedEmpty = FullDump();
    Use("reference");
    UntrainOneEssayAtATime();
    EXPECT_EQ(FullDump(), batchedEmpty);
    Use("batched");
    EXPECT_EQ(Number("select count(*) from run1 where v1+v2+v3+w1+w2+w3 <> 0"), 0);
    EXPECT_EQ(Number("select count(*) from stem where v1+v2+v3+w1+w2+w3 <> 0"), 0);
    EXPECT_EQ(Number("select count(*) from calib where isinwords+isinphrases+isinargs <> 0"), 0);
    EXPECT_EQ(Number("select g1+g2+g3 from trainsize"), 0);
}

}  // namespace
