// SPDX-License-Identifier: Apache-2.0
// Count updates of one essay in a real token table: passes for repeated known tokens, inserts
// for new ones, the essay counts, subtraction, and tokens the SQL text must carry unchanged.
#include "project/store_sql.h"
#include "store_fixture.h"
#include "training/statement_timing.h"
#include "training/token_counts.h"
#include "training/token_store.h"

using namespace tav;

namespace {

// Runs AddTokens and SubtractTokens on single essays against real run1 and stem tables, then reads
// the rows back. The text from Counts gives the occurrences in groups 1 and 2, then the number of
// essays holding the token in those groups, then the stop flag: "4.0 0.0 / 2.0 0.0 / 0" is four
// occurrences in two essays of group 1. Several tests add the same text twice, because the first
// call inserts a token and the second must find and update that row. The last test needs no
// database and compares the statement builders' texts.
class CountsTest : public StoreTest {};

// The first essay makes apple known, so the second updates it, 1+3 occurrences and 1+1 essays,
// while pear is inserted with 2 occurrences in 1 essay.
TEST_F(CountsTest, KnownAppleThreeTimesAndNewPearTwice) {
    ASSERT_TRUE(AddTokens("apple", 1, kWord, kUnstemmedTable));
    ASSERT_TRUE(AddTokens("apple pear. apple, pear apple", 1, kWord, kUnstemmedTable));
    EXPECT_EQ(Counts("run1", "apple"), "4.0 0.0 / 2.0 0.0 / 0");
    EXPECT_EQ(Counts("run1", "pear"), "2.0 0.0 / 1.0 0.0 / 0");
    EXPECT_EQ(Number("select g1 from trainsize"), 2);
    EXPECT_EQ(Number("select count(*) from run1"), 2);
}

// Both words stem to "walk", giving two occurrences in one essay. An essay goes through both
// tables, so if the stemmed pass raised trainsize as well, it would be counted twice.
TEST_F(CountsTest, StemmedTableLeavesTrainsizeAlone) {
    ASSERT_TRUE(AddTokens("walking walked", 2, kWord, kStemmedTable));
    EXPECT_EQ(Counts("stem", "walk"), "0.0 2.0 / 0.0 1.0 / 0");
    EXPECT_EQ(Number("select g1+g2+g3+g4+g5 from trainsize"), 0);
}

TEST_F(CountsTest, EssayWithoutKeptWordsOnlyRaisesTheEssayCount) {
    // The statement counter is a running total, so the test takes a difference. One statement
    // means that the trainsize update was sent and no lookup with an empty token list.
    const int64_t before = StoreStats().statements;
    ASSERT_TRUE(AddTokens("The cat sat on the mat.", 2, kWord, kUnstemmedTable));
    EXPECT_EQ(StoreStats().statements - before, 1);
    EXPECT_EQ(Number("select g2 from trainsize"), 1);
    EXPECT_EQ(Number("select count(*) from run1"), 0);
}

TEST_F(CountsTest, SubtractRestoresEveryCountAndNeverGoesBelowZero) {
    const std::string first = "apple pear apple banana";
    const std::string second = "apple apple apple cherry pear";
    ASSERT_TRUE(AddTokens(first, 1, kWord, kUnstemmedTable));
    ASSERT_TRUE(AddTokens(first, 1, kPhrase, kUnstemmedTable));
    const std::string before = Dump();
    ASSERT_TRUE(AddTokens(second, 1, kWord, kUnstemmedTable));
    ASSERT_TRUE(AddTokens(second, 1, kPhrase, kUnstemmedTable));
    ASSERT_TRUE(SubtractTokens(second, 1, kPhrase, kUnstemmedTable));
    ASSERT_TRUE(SubtractTokens(second, 1, kWord, kUnstemmedTable));
    // SubtractTokens does not touch trainsize; the second essay is taken off by hand, from 2 back
    // to 1.
    Exec("Update trainsize set g1 = g1-1");
    // Rows made by the second essay stay, at zero.
    EXPECT_EQ(Counts("run1", "cherry"), "0.0 0.0 / 0.0 0.0 / 0");
    // Subtraction never deletes, so the rows that only the second essay made are removed here
    // before the dumps can match.
    Exec("delete from run1 where v1=0 and w1=0");
    EXPECT_EQ(Dump(), before);

    // Taking the first essay out twice leaves zeros, not negative counts.
    ASSERT_TRUE(SubtractTokens(first, 1, kWord, kUnstemmedTable));
    // The statements carry a condition such as v1>0. The first call takes apple from 2 to 0, and
    // the second finds no row above zero to lower.
    ASSERT_TRUE(SubtractTokens(first, 1, kWord, kUnstemmedTable));
    EXPECT_EQ(Number("select count(*) from run1 where v1<0 or w1<0"), 0);
    EXPECT_EQ(Counts("run1", "apple"), "0.0 0.0 / 0.0 0.0 / 0");
}

TEST_F(CountsTest, PhraseAndArgumentWithTheSameTextAreTwoRows) {
    // Both words frequent, so "apple pear" is also an argument.
    Exec("insert into run1 (Vocab, v1, w1, isword, sum) values ('apple', 50, 5, 1, 100)");
    Exec("insert into run1 (Vocab, v1, w1, isword, sum) values ('pear', 50, 5, 1, 100)");
    ASSERT_TRUE(AddTokens("apple pear", 1, kPhrase, kUnstemmedTable));
    ASSERT_TRUE(AddTokens("apple pear", 1, kArgument, kUnstemmedTable));
    ASSERT_TRUE(AddTokens("apple pear", 1, kArgument, kUnstemmedTable));
    // The lookup and update statements name the kind's flag, so the two argument calls leave the
    // phrase row at 1.
    EXPECT_EQ(Counts("run1", "apple pear", "isphrase"), "1.0 0.0 / 1.0 0.0 / 0");
    const auto args = Texts("select Vocab from run1 where isarg=1");
    // One row with a count of 2 shows that the second argument call found the first one's row.
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(Counts("run1", args[0], "isarg"), "2.0 0.0 / 2.0 0.0 / 0");
}

// The stop word stands first in one pair and second in another, so both positions are covered.
// Such pairs are stored with the flag set, not dropped.
TEST_F(CountsTest, StopFlagFromEitherWordOfAPair) {
    ASSERT_TRUE(AddTokens("about apple pear about", 1, kPhrase, kUnstemmedTable));
    EXPECT_EQ(Counts("run1", "about apple", "isphrase"), "1.0 0.0 / 1.0 0.0 / 1");
    EXPECT_EQ(Counts("run1", "apple pear", "isphrase"), "1.0 0.0 / 1.0 0.0 / 0");
    EXPECT_EQ(Counts("run1", "pear about", "isphrase"), "1.0 0.0 / 1.0 0.0 / 1");
}

// More occurrences than lookup passes: every one is counted and the token keeps one row.
TEST_F(CountsTest, TokensRepeatedBeyondThePassLimitKeepEveryOccurrence) {
    std::string essay;
    for (int i = 0; i < 250; ++i) essay += "link ";
    for (int i = 0; i < 130; ++i) essay += "node ";
    essay += "zebra";
    // Makes link and node known, so the long essay has to raise existing rows instead of inserting
    // its counts whole. Link then stands at 1+250 occurrences in 2 essays.
    ASSERT_TRUE(AddTokens("link node", 1, kWord, kUnstemmedTable));
    ASSERT_TRUE(AddTokens(essay, 1, kWord, kUnstemmedTable));
    EXPECT_EQ(Counts("run1", "link"), "251.0 0.0 / 2.0 0.0 / 0");
    EXPECT_EQ(Counts("run1", "node"), "131.0 0.0 / 2.0 0.0 / 0");
    EXPECT_EQ(Counts("run1", "zebra"), "1.0 0.0 / 1.0 0.0 / 0");
    // A new token that often is one insert with its whole count.
    std::string fresh;
    for (int i = 0; i < 300; ++i) fresh += "fresh ";
    ASSERT_TRUE(AddTokens(fresh, 2, kWord, kUnstemmedTable));
    EXPECT_EQ(Counts("run1", "fresh"), "0.0 300.0 / 0.0 1.0 / 0");
    // Takes off all 250 and 130 occurrences but one essay each, leaving what "link node" had
    // counted.
    ASSERT_TRUE(SubtractTokens(essay, 1, kWord, kUnstemmedTable));
    EXPECT_EQ(Counts("run1", "link"), "1.0 0.0 / 1.0 0.0 / 0");
    EXPECT_EQ(Counts("run1", "node"), "1.0 0.0 / 1.0 0.0 / 0");
}

// Tokens the default 255-byte text buffer would cut, and bytes outside printable ASCII, must
// come back from the lookup unchanged or they would be inserted again.
TEST_F(CountsTest, LongAndHighByteTokensAreFoundAgain) {
    const std::string longWord(300, 'x');
    // The phrase is 300+1+200 = 501 bytes long, well beyond the default buffer.
    const std::string phrase = longWord + " " + std::string(200, 'y');
    // The tab does not split a word, so this text gives three words and the whole essay five.
    const std::string high = "caf\xe9\xe9 na\xefve\tword \x80\x81\x82\x83";
    const std::string essay = phrase + " " + high;
    // The second round has to find every token of the first. One that came back cut or altered
    // would be taken for new and push the row count above 9.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(AddTokens(essay, 1, kWord, kUnstemmedTable));
        ASSERT_TRUE(AddTokens(essay, 1, kPhrase, kUnstemmedTable));
    }
    EXPECT_EQ(Counts("run1", longWord), "2.0 0.0 / 2.0 0.0 / 0");
    EXPECT_EQ(Counts("run1", phrase, "isphrase"), "2.0 0.0 / 2.0 0.0 / 0");
    EXPECT_EQ(Counts("run1", "caf\xe9\xe9"), "2.0 0.0 / 2.0 0.0 / 0");
    EXPECT_EQ(Counts("run1", "na\xefve\tword"), "2.0 0.0 / 2.0 0.0 / 0");
    EXPECT_EQ(Number("select count(*) from run1"), 9);  // 5 words, 4 phrases
    EXPECT_EQ(SQL_OptionSInt(34), 255);                 // the raised buffers are put back
}

TEST_F(CountsTest, TokensWithAZeroByteAreLeftOut) {
    // The explicit length of 13 keeps the text after the zero byte; built from the literal alone,
    // the string would end at "good".
    const std::string essay = std::string("good\0bad word", 13);
    ASSERT_TRUE(AddTokens(essay, 1, kWord, kUnstemmedTable));
    ASSERT_TRUE(AddTokens(essay, 1, kWord, kUnstemmedTable));
    // The word holding the zero byte is dropped whole, with neither "good" nor "bad" stored as a
    // part of it.
    EXPECT_EQ(Texts("select Vocab from run1"), std::vector<std::string>{"word"});
    EXPECT_EQ(Counts("run1", "word"), "2.0 0.0 / 2.0 0.0 / 0");
}

// A lookup that fails must stop the essay: otherwise every known token would look new.
TEST_F(CountsTest, FailedLookupStopsTheEssay) {
    ASSERT_TRUE(AddTokens("apple", 1, kWord, kUnstemmedTable));
    // Renaming the table makes the lookup fail while keeping its rows, so the count can be checked
    // once the name is back.
    Exec("alter table run1 rename to gone");
    EXPECT_FALSE(AddTokens("apple", 1, kWord, kUnstemmedTable));
    Exec("alter table gone rename to run1");
    EXPECT_EQ(Counts("run1", "apple"), "1.0 0.0 / 1.0 0.0 / 0");
}

// Every statement text of the store, as the design words it, for each kind.
TEST(StoreSqlTest, StatementsReadAsGiven) {
    // Each pair is a built statement and its exact expected text. The last argument of AddPassSql
    // decides whether the essay count w rises along with v, which must happen once per essay
    // however many passes a repeated token needs. Quotes in paths are doubled, and the digest is
    // written with the word kind alone. RareCountSql with 120 and 40 takes in a token seen 4
    // times, as 1000*4/120 is about 33, but not one seen 5 times, at about 41.
    const std::pair<std::string, std::string> cases[] = {
        {AddPassSql("run1", 2, "'apple','pear'", kWord, true),
         "Update run1 set v2= v2 +1 , w2= w2 +1 WHERE Vocab IN ('apple','pear') AND IsWord=1"},
        {AddPassSql("stem", 1, "'a b'", kPhrase, false),
         "Update stem set v1= v1 +1 WHERE Vocab IN ('a b') AND IsPhrase=1"},
        {TokenLookupSql("stem", "'a b','a b'", kArgument, true),
         "SELECT Distinct Vocab FROM stem WHERE Vocab in ('a b','a b') AND IsArg=1"},
        {TokenLookupSql("run1", "'a b'", kPhrase, false),
         "SELECT Distinct Vocab FROM run1 WHERE Vocab in ('a b') AND isphrase=1"},
        {InsertTokenSql("run1", 2, kWord, "apple", 3, 0),
         "INSERT INTO run1 (Vocab,w2,v2,IsWord,IsStop) VALUES ('apple',1, 3,1, 0)"},
        {InsertTokenSql("stem", 5, kArgument, "a b", 12, 1),
         "INSERT INTO stem (Vocab,w5,v5,IsArg,IsStop) VALUES ('a b',1, 12,1, 1)"},
        {SubtractPassSql("run1", 2, "'apple'", kWord),
         "Update run1 set v2= v2 -1 WHERE Vocab IN ('apple') AND v2>0  AND isword=1"},
        {SubtractEssaySql("stem", 3, "'a b'", kPhrase),
         "Update stem set w3= w3 -1 WHERE Vocab IN ('a b') AND w3>0  AND isphrase=1"},
        {TrainsizeAddSql(2), "Update trainsize set g2 = g2+1"},
        {TrainsizeSubtractSql(2), "Update trainsize set g2 = g2-1"},
        {TrainedSetSql(1, kWord), "SELECT filen FROM calib where gr=1 AND isinwords = 1"},
        {TrainedSetSql(1, kPhrase),
         "SELECT filen FROM calib where gr=1 AND isinwords = 1 AND isinphrases=0"},
        {TrainedSetSql(2, kArgument),
         "SELECT filen FROM calib where gr=2 AND isinwords = 1 AND isinargs=0"},
        {CalibFindSql(1, "/e/it's.txt"),
         "select isinwords from calib where gr=1 AND filen='/e/it''s.txt'"},
        {CalibInsertSql("/e/t1/it's.txt", 1, kWord, "ab12"),
         "INSERT into calib (filen, gr, isinwords, digest) Values ('/e/t1/it''s.txt', 1,1,'ab12')"},
        {CalibInsertSql("/e/a.txt", 2, kPhrase, "ab12"),
         "INSERT into calib (filen, gr, isinphrases) Values ('/e/a.txt', 2,1)"},
        {CalibSetSql("/e/a.txt", 3, kArgument, "ab12"),
         "Update calib set isinargs=1 where gr=3 AND filen='/e/a.txt'"},
        {CalibSetSql("/e/a.txt", 3, kWord, "ab12"),
         "Update calib set isinwords=1, digest='ab12' where gr=3 AND filen='/e/a.txt'"},
        {CalibDigestSql("/e/it's.txt", 2),
         "select digest from calib where gr=2 AND filen='/e/it''s.txt'"},
        {CalibRowSql("/e/a.txt"),
         "select isinwords, isinphrases, isinargs, gr from calib WHERE filen='/e/a.txt'"},
        {CalibClearSql("/e/a.txt", 2, kPhrase),
         "Update calib set isinphrases=0 where gr=2 AND filen='/e/a.txt'"},
        {TrainsizeRowSql(), "select g1, g2, g3, g4, g5  from trainsize"},
        {KindTotalsSql("stem", kPhrase),
         "select sum(v1+v2+v3+v4+v5), count(isphrase) from stem where isphrase=1"},
        {KindGroupTotalsSql("run1", kArgument, 3),
         "select sum(v3), count(v3) FROM run1 where isarg=1 and v3 > 0"},
        {EssayTotalSql(), "Select sum(g1+g2+g3+g4+g5) from trainsize"},
        {RareCountSql("run1", kWord, 120, 40),
         "select count(vocab) FROM run1 where 1000*(v1+v2+v3+v4+v5)/ 120< 40 and isword=1"},
        {CommonCountSql("stem", 30, 1000),
         "select count(vocab) FROM stem where 1000*(v1+v2+v3+v4+v5)/ 30>= 1000"},
        {StopWordCountSql(), "select count(vocab) FROM run1 where isstop=1"},
    };
    // The comparison is byte for byte, so letter case and doubled blanks count as well. EXPECT_EQ
    // goes on after a mismatch, so one run reports every statement that differs.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

}  // namespace
