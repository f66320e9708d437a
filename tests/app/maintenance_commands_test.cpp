// SPDX-License-Identifier: Apache-2.0
// Maintenance and evaluation commands on a real token database: their confirmations, the purge
// of infrequent tokens, erasing, and the top-token lists.
#include <filesystem>
#include <functional>

#include "commands/maintenance.h"
#include "commands/top_tokens.h"
#include "project/store_sql.h"
#include "scoring_fixture.h"

using namespace tav;

namespace {

// Each test fills tables through the fixture's helpers, queues answers for the message boxes a
// command will raise, runs the command, and then reads back rows, boxes, pane text or log. Answers
// have to be queued before the call, in the order the questions appear, because the command runs
// to its end without returning to the test. The boxes, the pane and the scoring options are shared
// state that one command leaves for the next within a test. A few tests instead compare only the
// SQL, headings and rows that helper functions build as strings.
class MaintenanceTest : public ScoringTest {
  protected:
    // The argument is pasted after "from", so it may be a bare table name or carry its own
    // condition, as in "run1 where isphrase=1".
    double Rows(const std::string& where) { return Number("select count(*) from " + where); }
};

TEST_F(MaintenanceTest, PurgeTextsForN120AndRare40) {
    EXPECT_EQ(PurgeLogLine(120, 1), "Purge infrequent  - 120 words to purge");
    EXPECT_EQ(PurgeSql("run1", 120, 40, 1),
              "DELETE FROM run1 where 1000*(v1+v2+v3+v4+v5)/ 120< 40 AND isword=1");
    // The comparison is exact, so the second blank after "<" in the stem statement counts: the two
    // tables' texts differ in more than the table name.
    EXPECT_EQ(PurgeSql("stem", 120, 40, 1),
              "DELETE FROM stem where 1000*(v1+v2+v3+v4+v5)/ 120<  40 AND isword=1");
    // Only the tail is compared: " AND isarg=1" is 12 characters long, and it shows that kind 3
    // selects on isarg where kind 1 selects on isword.
    const std::string args = PurgeSql("run1", 120, 40, 3);
    EXPECT_EQ(args.substr(args.size() - 12), " AND isarg=1");
}

TEST_F(MaintenanceTest, PurgeRemovesWordsBelowTheRareFrequency) {
    SetTrainsize({60, 60});
    for (const char* table : {"run1", "stem"}) {
        // With a rare value of 40 and 120 essays, a total of 4 gives 1000*4/120 = 33.3, below 40,
        // so the row goes; a total of 5 gives 41.7 and stays.
        AddRow(table, "seldom", {2, 2});              // 4 per 120 essays: below 4.8
        AddRow(table, "often", {3, 2});               // 5: kept
        AddRow(table, "seldom pair", {1, 0}, {}, 2);  // other kind: kept
    }
    ws.QueueAnswer(kIdOk);  // are you sure
    ws.QueueAnswer(kIdNo);  // no back-up
    PurgeInfrequentTokens(1);
    for (const char* table : {"run1", "stem"}) {
        EXPECT_EQ(Rows(std::string(table) + " where Vocab='seldom'"), 0) << table;
        EXPECT_EQ(Rows(table), 2) << table;
    }
    // Three boxes are the question, the back-up offer and the completion notice. ASSERT rather
    // than EXPECT stops the test here if one is missing, so the indexing below stays within range.
    ASSERT_EQ(ws.Boxes().size(), 3u);
    EXPECT_EQ(ws.Boxes()[0].text,
              "This will purge infrequent words from the \r\ndatabase. \r\n\r\nAre you sure?");
    EXPECT_EQ(ws.Boxes()[0].title, "Erase database");
    EXPECT_EQ(ws.Boxes()[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(ws.Boxes()[0].icon, Icon::Question);
    EXPECT_EQ(ws.Boxes()[2].text, "Purge complete");
    EXPECT_EQ(ws.PaneText(), "\r\nPurge infrequent words\r\n");
    const std::string log = testsupport::ReadFile(dir_ + "t.log");
    // The searched texts start with a blank and are looked up anywhere in the log, so whatever
    // precedes a message on its line does not matter.
    EXPECT_NE(log.find(" Purge Infrequent words started\r\n"), std::string::npos);
    EXPECT_NE(log.find(" Purge infrequent  - 120 words to purge\r\n"), std::string::npos);
    EXPECT_NE(log.find(" Database compacted\r\n"), std::string::npos);
    EXPECT_NE(log.find(" Purge complete\r\n"), std::string::npos);
}

TEST_F(MaintenanceTest, PurgeRefusesWhenNothingIsTrained) {
    // No training size is set, so there is no essay total to measure frequency against; the row
    // has to survive although its counts are zero.
    AddRow("run1", "seldom", {0, 0});
    PurgeInfrequentTokens(1);
    EXPECT_EQ(Rows("run1"), 1);
    EXPECT_EQ(ws.Boxes().back().text, "Nothing happened. Nothing trained?");
    EXPECT_NE(testsupport::ReadFile(dir_ + "t.log").find(" Purge failure\r\n"), std::string::npos);
}

// Anything but OK to the question, or Cancel to the back-up offer, changes nothing.
TEST_F(MaintenanceTest, RefusedCommandsLeaveTheDatabaseAlone) {
    SetTrainsize({60, 60});
    AddRow("run1", "seldom", {1, 0});
    AddRow("run1", "some pair", {1, 0}, {}, 2);
    AddRow("run1", "some arg", {1, 0}, {}, 3);
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing; their results
        // are dropped, and only the unchanged database is checked.
        void (*command)();
        std::vector<int> answers;
    };
    const std::vector<Case> cases = {
        {[] { EraseKindTokens(2); }, {kIdCancel}},
        {[] { EraseKindTokens(3); }, {kIdCancel}},
        {[] { PurgeInfrequentTokens(1); }, {kIdCancel}},
        {[] { PurgeInfrequentTokens(1); }, {kIdOk, kIdCancel}},
        {[] { EraseDatabase(); }, {kIdCancel}},
        {[] { EraseDatabase(); }, {kIdOk, kIdCancel}},
    };
    for (const Case& c : cases) {
        for (int answer : c.answers) ws.QueueAnswer(answer);
        c.command();
        // The three rows are one of each kind, so every command in the list would have had
        // something to delete had it gone ahead.
        EXPECT_EQ(Rows("run1"), 3);
        EXPECT_EQ(Number("select g1 from trainsize"), 60);
    }
}

TEST_F(MaintenanceTest, ErasePairsAndErasingEverything) {
    SetTrainsize({1, 1});
    Exec("insert into calib (filen, gr, isinwords, isinphrases) values ('/a', 1, 1, 1)");
    for (const char* table : {"run1", "stem"}) {
        AddRow(table, "word", {1, 0});
        AddRow(table, "some pair", {1, 0}, {}, 2);
    }
    // No answer is queued here and the rows still go, so an unanswered box does not count as a
    // refusal. Tests of refusal therefore have to queue kIdCancel explicitly.
    EraseKindTokens(2);
    EXPECT_EQ(Rows("run1 where isphrase=1") + Rows("stem where isphrase=1"), 0);
    EXPECT_EQ(Rows("run1"), 1);
    EXPECT_EQ(Number("select isinphrases from calib"), 0);
    EXPECT_EQ(ws.Boxes()[0].text, "This will purge all phrases. \r\n\r\nAre you sure?");
    EXPECT_EQ(ws.Boxes().back().text, "Purge complete");

    ws.QueueAnswer(kIdOk);
    ws.QueueAnswer(kIdNo);
    EraseDatabase();
    EXPECT_EQ(Rows("run1") + Rows("stem") + Rows("calib"), 0);
    EXPECT_EQ(Number("select g1+g2+g3+g4+g5 from trainsize"), 0);
    EXPECT_EQ(ws.PaneText(), "\r\nDatabase erased \r\n");
    EXPECT_EQ(ws.Boxes().back().text, "Database erased");

    ws.PaneSetText("");
    ListTopTokens(1);
    const std::string pane = ws.PaneText();
    // The last 13 characters are the end of the heading, so no token row follows it: listing an
    // emptied database prints the heading alone.
    EXPECT_EQ(pane.substr(pane.size() - 13), "Info Gain\r\n\r\n");
}

// A database that refuses the change (here: a connection that may only read) is reported, and
// the command says it did nothing.
TEST_F(MaintenanceTest, RefusedChangesAreNotReportedAsDone) {
    SetTrainsize({60, 60});
    AddRow("run1", "seldom", {1, 0});
    AddRow("run1", "some pair", {1, 0}, {}, 2);
    // SQLite's query_only makes writes on this connection fail while reads go on working, so Rows
    // can still count afterwards. It has to come after the inserts above, which it would refuse
    // too.
    Exec("PRAGMA query_only=1");
    struct Case {
        std::function<bool()> command;
        std::vector<int> answers;
        std::string what;
    };
    const Case cases[] = {
        {[] { return EraseDatabase(); }, {kIdOk, kIdNo}, "Database erase"},
        {[] { return EraseKindTokens(2); }, {kIdOk}, "Purge"},
        {[] { return PurgeInfrequentTokens(1); }, {kIdOk, kIdNo}, "Purge"},
    };
    for (const Case& c : cases) {
        for (int answer : c.answers) ws.QueueAnswer(answer);
        EXPECT_FALSE(c.command()) << c.what;
        EXPECT_EQ(ws.Boxes().back().text, "The database refused the change: " + c.what +
                                              " did not happen (is it read-only, or the disk "
                                              "full?)");
        EXPECT_EQ(Rows("run1"), 2) << c.what;
    }
    EXPECT_EQ(ws.PaneText(), "");
}

TEST_F(MaintenanceTest, EraseKindTokensRemovesOnlyThatKind) {
    struct Case {
        int kind;
        std::string question;
        std::string column;
        std::string calibFlag;
    };
    const std::vector<Case> cases = {
        {2, "This will purge all phrases. \r\n\r\nAre you sure?", "isphrase", "isinphrases"},
        {3, "This will purge all arguments. \r\n\r\nAre you sure?", "isarg", "isinargs"},
    };
    for (const Case& c : cases) {
        // Empty tables answer a DELETE with "no data"; that is fine here.
        for (const char* table : {"run1", "stem", "calib"})
            SQL_Statement(1, 1, 3, std::string("delete from ") + table);
        Exec(
            "insert into calib (filen, gr, isinwords, isinphrases, isinargs) values "
            "('/a', 1, 1, 1, 1)");
        for (const char* table : {"run1", "stem"}) {
            for (int kind = 1; kind <= 3; ++kind)
                AddRow(table, "t" + std::to_string(kind), {1}, {}, kind);
        }
        // Boxes pile up across the cases, so each case indexes from the number present before its
        // own command.
        const std::size_t before = ws.Boxes().size();
        EraseKindTokens(c.kind);
        ASSERT_EQ(ws.Boxes().size(), before + 2);
        EXPECT_EQ(ws.Boxes()[before].text, c.question);
        EXPECT_EQ(ws.Boxes()[before].title, "Erase database");
        EXPECT_EQ(ws.Boxes()[before].buttons, Buttons::OkCancel);
        EXPECT_EQ(ws.Boxes()[before + 1].text, "Purge complete");
        EXPECT_EQ(ws.Boxes()[before + 1].title, "Purge");
        for (const char* table : {"run1", "stem"}) {
            EXPECT_EQ(Rows(std::string(table) + " where " + c.column + "=1"), 0) << table;
            EXPECT_EQ(Rows(table), 2) << table;
        }
        EXPECT_EQ(Number("select " + c.calibFlag + " from calib"), 0);
        // All three flags started at 1. A sum of 2, with the erased kind's flag at 0, means the
        // other two kinds are still marked as trained.
        EXPECT_EQ(Number("select isinwords+isinphrases+isinargs from calib"), 2);
    }
    EXPECT_EQ(ws.PaneText(), "");
}

TEST_F(MaintenanceTest, TopListHeadingForTwoAndThreeGroups) {
    const auto two = TopTokensHeading(2);
    EXPECT_EQ(two[1], "    ");
    EXPECT_EQ(two[3], "");
    std::string joined;
    // Joining the pieces checks the heading as it is printed, including the blanks that keep it
    // above the columns.
    for (const auto& piece : TopTokensHeading(3)) joined += piece;
    EXPECT_EQ(joined, "\r\n" + std::string(15 + 12, ' ') + "Frequency  " + std::string(8, ' ') +
                          "  Probability     Adjusted\r\n     term           " +
                          "     1     2     3     1       2       3  " + " Info Gain\r\n\r\n");
}

TEST_F(MaintenanceTest, TopRowCutsLongTokens) {
    // Element 0 of both lists is a placeholder, since groups count from 1: only 12 and 3 are
    // printed. The token is cut to 15 characters, and numbers lose their leading zero, so 0.53124
    // becomes .5312.
    EXPECT_EQ(TopTokensRow(7, "extraordinarily-long", {0, 12, 3}, {0, 0.012345, 0.5}, 0.53124, 2),
              "   7 extraordinarily    12     3  .01235      .5    .5312\r\n");
}

// Equal sums per group: cccc has equal probabilities and no information gain.
TEST_F(MaintenanceTest, TopWordsListsTellingWordsOnlyMostTellingFirst) {
    SetTrainsize({5, 5});
    AddRow("run1", "aaaa", {8, 0});
    AddRow("run1", "bbbb", {0, 8});
    AddRow("run1", "cccc", {3, 3});
    AddRow("run1", "stop", {9, 0}, {}, 1, 1);
    AddRow("run1", "zzzz", {0, 9});
    AddRow("run1", "a pair", {9, 0}, {}, 2);
    // Both options are set to the opposite of what the list needs, so the checks after the call
    // show that ListTopTokens sets them itself and leaves them changed.
    gScoringOptions.StopWords = 0;
    gScoringOptions.Stemmed = 1;
    ListTopTokens(1);
    EXPECT_EQ(gScoringOptions.StopWords, 1);
    EXPECT_EQ(gScoringOptions.Stemmed, 0);
    const std::string pane = ws.PaneText();
    // rfind with position 0 tests for a prefix. The size is 5 because cccc still counts as
    // vocabulary although it is not listed, while the pair belongs to another kind.
    EXPECT_EQ(pane.rfind("Vocabulary size = 5 unstemmed words\r\nTop Words\r\n", 0), 0u);
    const std::size_t stop = pane.find(" stop ");
    const std::size_t a = pane.find(" aaaa ");
    EXPECT_NE(pane.find("   2 "), std::string::npos);
    // Counts of 9 against 0 tell more than 8 against 0, so stop ranks among the first two and aaaa
    // comes after rank 3 begins. The order within equal gains is left open.
    EXPECT_LT(stop, pane.find("   3 "));
    EXPECT_GT(a, pane.find("   3 "));
    EXPECT_NE(pane.find("   4 "), std::string::npos);
    EXPECT_EQ(pane.find("   5 "), std::string::npos);
    EXPECT_EQ(pane.find("cccc"), std::string::npos);
    EXPECT_EQ(pane.find("a pair"), std::string::npos);
}

// A token's tab or other byte outside 32..126 would break the columns; the list shows it as
// the display text does.
TEST_F(MaintenanceTest, TopWordsShowControlBytesAsCodes) {
    SetTrainsize({5, 5});
    AddRow("run1", "ab\tcd", {8, 0});
    AddRow("run1", "bbbb", {0, 8});
    ListTopTokens(1);
    const std::string pane = ws.PaneText();
    EXPECT_EQ(pane.find('\t'), std::string::npos);
    // The tab, code 9, is spelled out inside the token, and the letters on both sides of it are
    // kept.
    EXPECT_NE(pane.find(" ab[ CHR$(9) ]cd "), std::string::npos) << pane;
}

}  // namespace
