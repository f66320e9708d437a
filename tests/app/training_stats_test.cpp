// SPDX-License-Identifier: Apache-2.0
// The database statistics report, line by line, for an empty and a trained database.
#include <sstream>
#include <vector>

#include "store_fixture.h"
#include "training/statistics.h"
#include "training/training_run.h"

using namespace tav;

namespace {

// Each test leaves the tables empty or fills trainsize, run1 and stem by SQL, so the expected
// numbers follow from the rows alone and not from how training counts an essay.
class StatsTest : public StoreTest {
  protected:
    // The report without its first line (which holds the date and time).
    std::string ReportBody() {
        // Call this only after DatabaseStats has written to the pane, with nothing before the
        // report: the text is cut at the first line break in the whole pane, so earlier output
        // would shift the cut.
        const std::string pane = ws.PaneText();
        return pane.substr(pane.find("\r\n") + 2);
    }
};

// An empty database gives 0 everywhere: every count field prints 0 at its last digit.
TEST_F(StatsTest, EmptyDatabaseGivesZeroEverywhere) {
    DatabaseStats();
    const std::string pane = ws.PaneText();
    EXPECT_EQ(pane.rfind("Database Statistics  Project essays  ", 0), 0u);
    // The heading takes 37 characters and the time stamp 19, so the first line break sits at 56.
    // Checking the position keeps the test independent of the clock.
    EXPECT_EQ(pane.find("\r\n"), 37u + 19u);  // MM-DD-YYYY hh:mm:ss
    // Four pairs of total and unique: words, phrases, arguments, and the three combined. The same
    // string serves for the total and group rows of both tables.
    const std::string zeros =
        "        0        0             0        0             0        0             0        0";
    // The whole body is compared, so a single changed blank, heading or line order fails here; the
    // later tests search only for the parts they are about.
    EXPECT_EQ(
        ReportBody(),
        "\r\n"
        "Files read:\r\n"
        "             Total   Grp 1   Grp 2\r\n"
        "                  0        0        0\r\n"
        "\r\n"
        "Unstemmed words and phrases\r\n"
        "             Unstemmed Words    Unstemmed Phrases   Unstemmed Arguments       "
        "Combined\r\n"
        "              Total  Unique        Total  Unique        Total  Unique        Total  "
        "Unique\r\n"
        "\r\n"
        " Total     " +
            zeros +
            "\r\n"
            " Group 1   " +
            zeros +
            "\r\n"
            " Group 2   " +
            zeros +
            "\r\n"
            "\r\n"
            "\r\n"
            "Stemmed words and phrases\r\n"
            "              Stemmed Words       Stemmed Phrases    Stemmed Arguments        "
            "Combined\r\n"
            "              Total  Unique        Total  Unique        Total  Unique        Total  "
            "Unique\r\n"
            "\r\n"
            " Total     " +
            zeros +
            "\r\n"
            " Group 1   " +
            zeros +
            "\r\n"
            " Group 2   " +
            zeros +
            "\r\n"
            "\r\n"
            "Number of rare tokens (occurs less than   40.  times per 1000):\r\n"
            "   unstemmed words:                0\r\n"
            "   unstemmed phrases:              0\r\n"
            "   unstemmed arguments:            0\r\n"
            "   unstemmed total:                0\r\n"
            "\r\n"
            "   stemmed words:                  0\r\n"
            "   stemmed phrases:                0\r\n"
            "   stemmed arguments:              0\r\n"
            "   stemmed total:                  0\r\n"
            "\r\n"
            "Number of common terms (occurs   1000 times per 1000 or more):\r\n"
            "   unstemmed:         0\r\n"
            "   stemmed:           0\r\n"
            "\r\n"
            "Number of stop words:         0 (unstemmed)\r\n");
}

TEST_F(StatsTest, ThreeGroupsWithTrainedTokens) {
    SetGroups(3);
    // The sum, 30, is the divisor for the rates per 1000 below.
    Exec("update trainsize set g1=12, g2=10, g3=8");
    // Per 1000 of the 30 essays: apple 200, zebra 33.3 (rare), about 1333 (common, a stop
    // word), the phrase 41667 (common), the argument 66.7.
    Exec("insert into run1 (Vocab,v1,v2,v3,w1,isword) values ('apple',3,2,1,2,1)");
    Exec("insert into run1 (Vocab,v1,isword) values ('zebra',1,1)");
    // The stop word flag and the frequency are independent: this row adds one to the common terms
    // and one to the stop words.
    Exec("insert into run1 (Vocab,v2,v3,isword,isstop) values ('about',30,10,1,1)");
    Exec("insert into run1 (Vocab,v3,isphrase) values ('apple pear',1250,1)");
    // The same text as the phrase above, but a row of its own kind, so it counts separately as an
    // argument. Its zero in v3 must not make it a unique token of group 3.
    Exec("insert into run1 (Vocab,v1,v3,isarg) values ('apple pear',2,0,1)");
    Exec("insert into stem (Vocab,v1,isword) values ('appl',1234567,1)");
    DatabaseStats();
    const std::string body = ReportBody();
    EXPECT_NE(body.find("\r\n"
                        "Files read:\r\n"
                        "             Total   Grp 1   Grp 2   Grp 3\r\n"
                        "                 30       12       10        8\r\n"
                        "\r\n"),
              std::string::npos);
    // Totals add the v columns; w1 plays no part. Words give 6 + 1 + 40 = 47. Unique counts the
    // rows with a nonzero count, per group, so the group figures 3, 2 and 3 add up to more than
    // the 5 distinct rows of the total.
    EXPECT_NE(
        body.find(" Total            47        3         1,250        1             2        1"
                  "         1,299        5\r\n"
                  " Group 1           4        2             0        0             2        1"
                  "             6        3\r\n"
                  " Group 2          32        2             0        0             0        0"
                  "            32        2\r\n"
                  " Group 3          11        2         1,250        1             0        0"
                  "         1,261        3\r\n"),
        std::string::npos)
        << body;
    EXPECT_NE(
        body.find(" Total     1,234,567        1             0        0             0        0"
                  "     1,234,567        1\r\n"),
        std::string::npos)
        << body;
    // Only zebra, at 33.3, lies below 40; the argument at 66.7 does not.
    EXPECT_NE(body.find("   unstemmed words:                1\r\n"
                        "   unstemmed phrases:              0\r\n"
                        "   unstemmed arguments:            0\r\n"
                        "   unstemmed total:                1\r\n"),
              std::string::npos)
        << body;
    // Common terms are not split by kind: the word and the phrase together make 2.
    EXPECT_NE(body.find("   unstemmed:         2\r\n   stemmed:           1\r\n"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("Number of stop words:         1 (unstemmed)\r\n"), std::string::npos);
}

// Two groups: only their columns and rows, while the total adds all five trainsize columns;
// a frequency exactly at the common threshold counts as common.
TEST_F(StatsTest, TwoGroupsTotalEveryColumnAndTheThresholdIsCommon) {
    // The sum is 35, with g4 left at zero. 35 occurrences give exactly 1000 per 1000, while 34
    // give about 971. Dividing by the 22 essays of the two shown groups would make both words
    // common.
    Exec("update trainsize set g1=12, g2=10, g3=8, g5=5");
    Exec("insert into run1 (Vocab,v1,isword) values ('exact',35,1)");
    Exec("insert into run1 (Vocab,v1,isword) values ('below',34,1)");
    DatabaseStats();
    const std::string body = ReportBody();
    EXPECT_NE(body.find("Files read:\r\n"
                        "             Total   Grp 1   Grp 2\r\n"
                        "                 35       12       10\r\n"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find(" Group 3"), std::string::npos);
    EXPECT_NE(body.find("   unstemmed:         1\r\n"), std::string::npos) << body;
}

}  // namespace

// Counts of seven digits fill their fields: each widens by a blank, so a row still reads back
// as its numbers.
TEST_F(StatsTest, SevenDigitCountsStaySeparate) {
    SetGroups(2);
    Exec("update trainsize set g1=7195370, g2=2136360");
    Exec("insert into run1 (Vocab,v1,v2,w1,isword) values ('apple',7195370,2136360,2,1)");
    DatabaseStats();
    const std::string body = ReportBody();
    // Reads the row after the first occurrence of the lead, up to its line end, and splits it at
    // blanks. Two numbers printed without a blank between them would come back as one entry and
    // fail the comparison.
    const auto numbersOf = [&body](const std::string& lead) {
        const size_t at = body.find(lead);
        // The lambda returns a value, so ASSERT_NE, which returns without one, cannot be used
        // here.
        EXPECT_NE(at, std::string::npos) << body;
        const size_t from = at + lead.size();
        std::istringstream row(body.substr(from, body.find("\r\n", from) - from));
        std::vector<std::string> numbers;
        for (std::string n; row >> n;) numbers.push_back(n);
        return numbers;
    };
    // The lead runs over the line break, so reading starts in the row of numbers below the
    // heading. With commas a seven digit count has nine characters, the full width of a group
    // column, and would touch its neighbour without the extra blank.
    EXPECT_EQ(numbersOf("Grp 2\r\n          "),
              (std::vector<std::string>{"9,331,730", "7,195,370", "2,136,360"}));
    // The first match lies in the unstemmed table, which is printed before the stemmed one.
    EXPECT_EQ(numbersOf(" Group 1   "),
              (std::vector<std::string>{"7,195,370", "1", "0", "0", "0", "0", "7,195,370", "1"}));
    // Five blanks after the word keep the lead from matching the column headings, where fewer
    // follow it.
    EXPECT_EQ(numbersOf(" Total     ").front(), "9,331,730");
}
