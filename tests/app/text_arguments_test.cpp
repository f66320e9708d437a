// SPDX-License-Identifier: Apache-2.0
// The argument lookup against a real SQLite token table through odelix and the ODBC driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "odelix.h"
#include "project/store_sql.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"
#include "text/arguments.h"
#include "text/tokenizer.h"
#include "training/frequent_words.h"

namespace {

using namespace std::literals;
using Words = std::vector<std::string>;

class Arguments : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        static bool initialised = false;
        if (!initialised) {
            ASSERT_EQ(SQL_Init(), 0);
        }
        initialised = true;
        int32_t prompt = 0;
        const std::string connect = testsupport::OdbcEnv::SqliteConnect(dir_ + "t.db");
        ASSERT_EQ(SQL_OpenDatabase(1, connect, prompt), 0);
        Run("CREATE TABLE run1 (Vocab TEXT NOT NULL, sum REAL NOT NULL DEFAULT 0, "
            "isword INTEGER NOT NULL DEFAULT 0, isphrase INTEGER NOT NULL DEFAULT 0)");
        Run("CREATE INDEX run1_vocab ON run1 (Vocab)");
    }
    void TearDown() override {
        SQL_CloseDatabase(1);
        IsolatedTest::TearDown();
    }

    static void Run(const std::string& sql) { ASSERT_EQ(SQL_Statement(1, 1, 3, sql), 0) << sql; }
    static void AddWord(const std::string& word, double sum, int isword = 1) {
        Run("INSERT INTO run1 (Vocab, sum, isword, isphrase) VALUES ('" + word + "', " +
            std::to_string(sum) + ", " + std::to_string(isword) + ", " +
            std::to_string(1 - isword) + ")");
    }
};

TEST_F(Arguments, QueryNamesTheKeptWordsOfOneTokenTable) {
    EXPECT_EQ(tav::ArgumentQuery({"pear", "apple", "pear"}, "stem"),
              "SELECT Vocab FROM stem WHERE Vocab in ('pear','apple','pear') AND isword=1  AND "
              "sum > 20 ORDER BY Vocab");
    EXPECT_EQ(tav::ArgumentQuery({}, "run1"), "");
    EXPECT_EQ(tav::ArgumentQuery({"pear"}, "run1 --"), "");
}

TEST_F(Arguments, PairsEveryTwoFrequentWordsOnce) {
    // Inserted out of order: the lookup orders by the word.
    AddWord("pear", 30);
    AddWord("cherry", 21);
    AddWord("apple", 25);
    AddWord("plum", 20);           // not above 20
    AddWord("grape", 5);           // rare
    AddWord("apple pear", 50, 0);  // a phrase row, not a word
    AddWord("melon", 90);          // frequent but not in the essay

    const Words kept = tav::KeptWords("Pear, apple; cherry plum grape pear pear pear pear.", false);
    ASSERT_EQ(kept.size(), 9u);
    EXPECT_EQ(tav::FindArguments(kept, "run1"),
              (Words{"apple cherry", "apple pear", "cherry pear"}));

    EXPECT_EQ(tav::FindArguments(tav::KeptWords("a pear and a plum", false), "run1"), Words{});
    EXPECT_EQ(tav::FindArguments({}, "run1"), Words{});
}

TEST_F(Arguments, StoredWordsComeBackWhole) {
    const std::string tabbed = "big\tdeal";
    const std::string high =
        "\xC3\xA9"
        "cole\x87\x81\xFF";
    const std::string longWord = std::string(300, 'x') + "end";
    AddWord(tabbed, 40);
    AddWord(high, 40);
    AddWord(longWord, 40);

    // Byte order: b, then x, then C3.
    EXPECT_EQ(tav::FindArguments({longWord, high, tabbed, "other"}, "run1"),
              (Words{"big\tdeal " + longWord, "big\tdeal " + high, longWord + " " + high}));
    // The wider buffers were for that one query only.
    for (int32_t option : {33, 34, 35}) EXPECT_EQ(SQL_OptionSInt(option), 255) << option;
}

TEST_F(Arguments, FailedQueryGivesNoArguments) {
    AddWord("pear", 30);
    AddWord("apple", 30);
    const Words kept = {"pear", "apple"};
    ASSERT_EQ(tav::FindArguments(kept, "run1"), (Words{"apple pear"}));
    EXPECT_EQ(tav::FindArguments(kept, "stem"), Words{});   // no such table here
    EXPECT_EQ(tav::FindArguments(kept, "calib"), Words{});  // not a token table
}

// Essays in any encoding (UTF-16 among them) give words that hold zero bytes; such a word is never
// stored, and it must not spoil the lookup of the essay's other words.
TEST_F(Arguments, WordsHoldingAZeroByteDoNotSpoilTheLookup) {
    AddWord("pear", 30);
    AddWord("apple", 30);
    EXPECT_EQ(tav::FindArguments({"pear", "nu\0ll"s, "apple"}, "run1"), (Words{"apple pear"}));
    EXPECT_EQ(tav::FindArguments({"\0\0\0\0"s}, "run1"), Words{});
    EXPECT_EQ(tav::ArgumentQuery({"pear", "nu\0ll"s}, "run1"),
              "SELECT Vocab FROM run1 WHERE Vocab in ('pear') AND isword=1  AND sum > 20 ORDER BY "
              "Vocab");
}

}  // namespace

// Training and the scoring snapshot make arguments from the frequent words held in memory, a
// piece at a time: the pieces, put together, are the lookup's arguments in byte order, each
// piece in order, and no run of equal arguments is split.
TEST_F(Arguments, PiecesFromMemoryEqualTheLookupsArgumentsInByteOrder) {
    for (const char* w : {"ab", "abc", "b", "big\tdeal", "pear", "apple", "zeta", "twice", "twice"})
        AddWord(w, 40);
    AddWord("\xC3\xA9t\xC3\xA9", 40);
    AddWord("rare", 3);
    tav::FrequentWords frequent;
    ASSERT_TRUE(tav::LoadFrequentWords("run1", frequent));
    const Words cases[] = {
        {"pear", "apple", "rare", "pear", "zeta"},
        {"abc", "ab", "b", "zeta", "apple", "\xC3\xA9t\xC3\xA9"},
        {"big\tdeal", "apple", "pear"},
        {"twice", "apple", "zeta", "pear"},
        {"pear", "nu\0ll"s, "apple"},
        {"pear"},
        {},
    };
    for (const Words& kept : cases) {
        Words expected = tav::FindArguments(kept, "run1");
        std::sort(expected.begin(), expected.end());
        for (std::size_t bound : {1u, 2u, 1000u}) {
            Words joined;
            ASSERT_TRUE(tav::ForEachArgumentPiece(
                tav::FrequentRows(kept, frequent), bound, [&](const Words& piece) {
                    EXPECT_TRUE(std::is_sorted(piece.begin(), piece.end()));
                    if (!joined.empty() && !piece.empty()) {
                        EXPECT_LT(joined.back(), piece.front());
                    }
                    joined.insert(joined.end(), piece.begin(), piece.end());
                    return true;
                }));
            EXPECT_EQ(joined, expected) << kept.size() << " words, bound " << bound;
        }
    }
}
