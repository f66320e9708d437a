// SPDX-License-Identifier: Apache-2.0
// Result columns: automatic binding by SQL type, the typed getters per bound type, nulls and
// unbound columns, long texts, the display-text layouts and result metadata.
#include <cstring>

#include "data_fixture.h"

namespace {

// The tests of this class run once for each driver listed in the instantiation further down, so
// their SQL has to be valid in SQLite, PostgreSQL and MariaDB alike.
class Results : public DriverTest {};

// Gives the four bytes of an integer in the machine's own order, which is what the string getter
// returns for an integer column.
std::string Bytes(int32_t value) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &value, 4);
    return s;
}

TEST_P(Results, TypedGettersAgreeAcrossDrivers) {
    Exec("DROP TABLE IF EXISTS g");
    Exec(
        "CREATE TABLE g (i INTEGER, s SMALLINT, v VARCHAR(20), d DOUBLE PRECISION, r REAL, "
        "nm NUMERIC(10,2))");
    Exec("INSERT INTO g VALUES (-7, 300, '42.5abc', 2.5, -1.5, 12.5)");
    Exec("INSERT INTO g VALUES (NULL, NULL, NULL, NULL, NULL, NULL)");
    // Engines disagree on where nulls sort. Ordering by the test "i IS NULL" puts the filled row
    // first on all three, as false sorts before true.
    Exec("SELECT i, s, v, d, r, nm FROM g ORDER BY i IS NULL");
    // Dropping or creating tables may leave warnings behind. Clearing here makes the later count
    // speak for the fetch and the getters alone.
    SQL_ErrorClearAll();
    ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0) << Errors();
    struct Case {
        int32_t column;
        int32_t sint;
        uint32_t uint;
        double real;
    };
    // Expected values for columns 1 to 6. Negative numbers wrap in the unsigned getter: -7 becomes
    // 4294967289. Text is read up to the first character that isn't part of a number, so '42.5abc'
    // gives 42.5. Halves round to even: 2.5 and 12.5 go down to 2 and 12, -1.5 goes to -2.
    const Case cases[] = {
        {1, -7, 4294967289u, -7}, {2, 300, 300, 300},         {3, 42, 42, 42.5},
        {4, 2, 2, 2.5},           {5, -2, 4294967294u, -1.5}, {6, 12, 12, 12.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SQL_ResultColumnSInt(1, 1, c.column), c.sint) << c.column;
        EXPECT_EQ(SQL_ResultColumnUInt(1, 1, c.column), c.uint) << c.column;
        EXPECT_DOUBLE_EQ(SQL_ResultColumnFloat(1, 1, c.column), c.real) << c.column;
        EXPECT_EQ(SQL_ResultColumnNull(1, 1, c.column), 0);
    }
    // The string getter hands out the bound buffer as it is, so the integer column gives four raw
    // bytes. The BInt and Text getters below turn numbers into readable digits.
    EXPECT_EQ(SQL_ResultColumnStr(1, 1, 1), Bytes(-7));
    EXPECT_EQ(SQL_ResultColumnStr(1, 1, 3), "42.5abc");
    EXPECT_EQ(SQL_ResultColumnBInt(1, 1, 1), "-7");
    EXPECT_EQ(SQL_ResultColumnText(1, 1, 4), "2.5");
    EXPECT_EQ(SQL_ResultColumnText(1, 1, 5), "-1.5");
    EXPECT_EQ(SQL_ResultColumnLen(1, 1, 3), 7);
    EXPECT_EQ(SQL_ErrorCount(), 0) << Errors();

    // The row of nulls: neutral values, the null text, and nothing recorded.
    ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0);
    // A null reads as 0 or an empty text, the same as a real 0 or empty value.
    // SQL_ResultColumnNull, which returns -1 for a null, is the way to tell them apart.
    for (const Case& c : cases) {
        EXPECT_EQ(SQL_ResultColumnSInt(1, 1, c.column), 0);
        EXPECT_EQ(SQL_ResultColumnFloat(1, 1, c.column), 0.0);
        EXPECT_EQ(SQL_ResultColumnStr(1, 1, c.column), "");
        EXPECT_EQ(SQL_ResultColumnText(1, 1, c.column), "[NULL]");
        EXPECT_EQ(SQL_ResultColumnNull(1, 1, c.column), -1);
    }
    EXPECT_EQ(SQL_ErrorCount(), 0) << Errors();
}

// Server engines answer counts and sums of integers as BIGINT or DECIMAL; the numeric getters
// read them as numbers, never as 0.
TEST_P(Results, BigIntAndDecimalReadAsNumbers) {
    Exec("DROP TABLE IF EXISTS b");
    Exec("CREATE TABLE b (k BIGINT, i INTEGER, dm DECIMAL(20,3))");
    Exec("INSERT INTO b VALUES (3000000000, 3, -2.5)");
    Exec("INSERT INTO b VALUES (-7, 4, 1234567.125)");
    struct Case {
        const char* sql;
        int32_t sint;
        uint32_t uint;
        double real;
    };
    // 3000000000 doesn't fit a signed 32-bit integer, so that getter stops at 2147483647 while the
    // unsigned one returns the full value. A negative value wraps instead. The decimal sum is
    // 1234567.125 - 2.5 = 1234564.625, which rounds to 1234565.
    const Case cases[] = {
        {"SELECT count(*) FROM b", 2, 2, 2},
        {"SELECT sum(i) FROM b", 7, 7, 7},
        {"SELECT k FROM b WHERE i=3", 2147483647, 3000000000u, 3e9},
        {"SELECT k FROM b WHERE i=4", -7, 4294967289u, -7},
        {"SELECT sum(dm) FROM b", 1234565, 1234565, 1234564.625},
    };
    for (const Case& c : cases) {
        Exec(c.sql);
        SQL_ErrorClearAll();
        ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0) << Errors();
        EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), c.sint) << c.sql;
        EXPECT_EQ(SQL_ResultColumnUInt(1, 1, 1), c.uint) << c.sql;
        EXPECT_DOUBLE_EQ(SQL_ResultColumnFloat(1, 1, 1), c.real) << c.sql;
    }
    EXPECT_EQ(SQL_ErrorCount(), 0) << Errors();
}

TEST_P(Results, LongTextThroughOptionAndChunks) {
    const std::string text(300, 'a');
    Exec("DROP TABLE IF EXISTS w");
    Exec("CREATE TABLE w (v VARCHAR(300))");
    // The last of the 300 characters is a z, so a lost or repeated tail would show in the
    // comparisons below.
    Exec("INSERT INTO w VALUES ('" + text.substr(0, 299) + "z')");

    // Default buffer: the driver cuts the text to 254 bytes and a zero byte.
    Exec("SELECT v FROM w");
    SQL_ErrorClearAll();
    // Truncation makes the driver answer success with information, so the check accepts any okay
    // code. The fetches below, where nothing is cut, demand 0.
    ASSERT_TRUE(SQL_Okay(SQL_FetchResult(1, 1, 0)));
    EXPECT_EQ(SQL_ResultColumnSize(1, 1, 1), 255);
    // The indicator gives the full length of 300 although the buffer holds 255 bytes. The
    // difference is how a caller learns what is missing.
    EXPECT_EQ(SQL_ResultColumnInd(1, 1, 1), 300);
    // The MariaDB driver leaves its own byte after the 254 it delivers, not a zero.
    const std::string cut = SQL_ResultColumnStr(1, 1, 1);
    if (GetParam() == Driver::Mariadb)
        EXPECT_EQ(cut.substr(0, 254), text.substr(0, 254));
    else
        EXPECT_EQ(cut, text.substr(0, 254) + '\0');
    // -1 says that part of the value didn't fit. It turns to 0 once the buffers are large enough.
    EXPECT_EQ(SQL_ResultColumnMore(1, 1, 1), -1);

    // Bigger automatic buffers hold the whole text.
    SQL_SetOptionSInt(34, 1000);
    SQL_SetOptionSInt(35, 1000);
    // The query is run again because the buffers are made when its columns are bound. A new size
    // doesn't reach columns that are already bound.
    Exec("SELECT v FROM w");
    ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0);
    EXPECT_EQ(SQL_ResultColumnStr(1, 1, 1), text.substr(0, 299) + "z");
    EXPECT_EQ(SQL_ResultColumnMore(1, 1, 1), 0);

    // An unbound column is read in chunks of option 40 bytes less the terminating zero.
    SQL_SetOptionSInt(1, 0);
    SQL_SetOptionSInt(40, 128);
    Exec("SELECT v FROM w");
    ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0);
    std::string whole, chunk;
    std::vector<size_t> sizes;
    std::vector<int32_t> more;
    // An empty chunk ends the loop. The "more" flag describes the chunk just read, so it has to be
    // asked for before the next one is fetched.
    while (!(chunk = SQL_LongResultColumn(1, 1, 1)).empty()) {
        whole += chunk;
        sizes.push_back(chunk.size());
        more.push_back(SQL_ResultColumnMore(1, 1, 1));
    }
    EXPECT_EQ(whole, text.substr(0, 299) + "z");
    // 128 bytes less the terminating zero leaves 127 for each chunk, and 300 = 127 + 127 + 46.
    EXPECT_EQ(sizes, (std::vector<size_t>{127, 127, 46}));
    EXPECT_EQ(more, (std::vector<int32_t>{-1, -1, 0}));
}

TEST_P(Results, CloseStatementClearsBindingsAndFetchState) {
    MakeNumbers(2);
    Exec("SELECT n, v FROM t ORDER BY n");
    // The flag says that a fetch has run past the last row. It is still 0 after executing, and
    // would be so for an empty result too until a fetch is tried.
    EXPECT_EQ(SQL_EndOfData(1, 1), 0);  // executed, not fetched
    EXPECT_EQ(SQL_FetchResult(1, 1, 0), 0);
    EXPECT_EQ(SQL_FetchResult(1, 1, 0), 0);
    // The end shows up on the third fetch of two rows, not together with the last row.
    EXPECT_EQ(SQL_FetchResult(1, 1, 0), SQL_NO_DATA);
    EXPECT_EQ(SQL_EndOfData(1, 1), -1);
    // SQL_ErrorNumber reads the oldest record, so anything left from before would hide the one
    // this test is about.
    SQL_ErrorClearAll();
    ASSERT_EQ(SQL_CloseStatement(1, 1), 0);
    // The type getter's 0 stands for "no answer" here. The record names the reason, and it is the
    // statement, not the column, that is found missing.
    EXPECT_EQ(SQL_ResultColumnType(1, 1, 1), 0);
    EXPECT_EQ(SQL_ErrorNumber(), ODX_STMT_NOT_OPEN);
}

INSTANTIATE_TEST_SUITE_P(Drivers, Results,
                         ::testing::Values(Driver::Sqlite, Driver::Postgres, Driver::Mariadb),
                         DriverLabel);

// SQLite's column types and the buffers and C forms they are bound with.
using Binding = DataTest;

TEST_F(Binding, AutomaticBindingBySqlType) {
    OpenDriver(Driver::Sqlite);
    struct Case {
        const char* declared;
        const char* literal;
        int32_t type, size;
        const char* text;
    };
    // Each row becomes one column of the table, in this order. The checks after the loop use fixed
    // positions, 3 for TINYINT, 4 for BIT, 11 for BLOB and 12 for BIGINT, so a new type belongs at
    // the end.
    const Case cases[] = {
        {"INTEGER", "5", SQL_INTEGER, 4, "5"},
        {"SMALLINT", "-3", SQL_SMALLINT, 2, "-3"},
        {"TINYINT", "-128", SQL_TINYINT, 1, "128"},
        {"BIT", "1", SQL_BIT, 1, "True"},
        {"DOUBLE", "0.1", SQL_DOUBLE, 8, "0.1"},
        {"VARCHAR(20)", "'say \"hi\"'", SQL_VARCHAR, 255, "say \"hi\""},
        {"TEXT", "'long'", SQL_LONGVARCHAR, 255, "long"},
        {"DATE", "'2024-01-02'", SQL_TYPE_DATE, 6, "2024-01-02"},
        {"TIME", "'03:04:05'", SQL_TYPE_TIME, 6, "03:04:05"},
        {"TIMESTAMP", "'2024-01-02 03:04:05'", SQL_TYPE_TIMESTAMP, 16,
         "2024-01-02 03:04:05.000000000"},
        {"BLOB", "x'0102'", SQL_BINARY, 255, "[ CHR$(1) ][ CHR$(2) ]"},
        // The unsigned 64-bit value's raw bytes, shown as characters.
        {"BIGINT", "65", SQL_BIGINT, 32, "A[ CHR$(0) ][ CHR$(0) ][ CHR$..."},
    };
    std::string create = "CREATE TABLE b (", insert = "INSERT INTO b VALUES (";
    // All types go into one table with a single row, so one fetch covers them. The column names
    // count from 0 but result columns from 1, hence the c - 1 in the loop below.
    for (size_t i = 0; i < std::size(cases); ++i) {
        create += (i ? ", c" : "c") + std::to_string(i) + " " + cases[i].declared;
        insert += (i ? ", " : "") + std::string(cases[i].literal);
    }
    Exec(create + ")");
    Exec(insert + ")");
    Exec("SELECT * FROM b");
    ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0) << Errors();
    for (int32_t c = 1; c <= static_cast<int32_t>(std::size(cases)); ++c) {
        const Case& k = cases[c - 1];
        EXPECT_EQ(SQL_ResultColumnType(1, 1, c), k.type) << k.declared;
        EXPECT_EQ(SQL_ResultColumnSize(1, 1, c), k.size) << k.declared;
        // The TINYINT text is 128 for a stored -128, as the text form takes the byte as unsigned.
        // The BIGINT text ends in dots because escaping the zero bytes makes it longer than the
        // default limit of 32.
        EXPECT_EQ(SQL_ResultColumnText(1, 1, c), k.text) << k.declared;
    }
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 3), -128);  // TINYINT byte read as signed
    EXPECT_EQ(SQL_ResultColumnUInt(1, 1, 3), 128u);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 4), -1);  // true bit
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 11), 0);  // binary: not supported, not recorded
    // The length 8 must be given, since a plain literal would end at the first zero byte. 65 is
    // the code of A, and the low byte comes first.
    EXPECT_EQ(SQL_ResultColumnBInt(1, 1, 12), std::string("A\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 12), 65);  // big integers as numbers too
    EXPECT_EQ(SQL_ErrorCount(), 0) << Errors();
}

TEST_F(Binding, UnboundColumnsAndNumbers) {
    OpenDriver(Driver::Sqlite);
    MakeNumbers(1);
    Exec("SELECT n AS Number, v FROM t");
    ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0);
    // The text getter answers for an unbound column with a placeholder and records nothing, even
    // for column 99. The typed getters below do record an error.
    EXPECT_EQ(SQL_ResultColumnText(1, 1, 3), "[not bound]");
    EXPECT_EQ(SQL_ResultColumnText(1, 1, 99), "[not bound]");
    EXPECT_EQ(SQL_ErrorCount(), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 3), 0);
    EXPECT_EQ(SQL_ErrorNumber(), ODX_COL_NOT_BOUND);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_ResultColumnSInt");
    EXPECT_EQ(SQL_ResultColumnBInt(1, 1, 40), "");
    EXPECT_EQ(SQL_ErrorCount(), 2);
    SQL_ErrorClearAll();

    EXPECT_EQ(SQL_ResultColumnCount(1, 1), 2);
    // Names are compared without regard to case, so "number" finds the column labelled Number. An
    // unknown name gives -1 and not 0.
    EXPECT_EQ(SQL_ResultColumnNumber(1, 1, "number"), 1);
    EXPECT_EQ(SQL_ResultColumnNumber(1, 1, "V"), 2);
    EXPECT_EQ(SQL_ResultColumnNumber(1, 1, "w"), -1);
    EXPECT_EQ(SQL_ResultColumnInfoStr(1, 1, 1, SQL_DESC_LABEL), "Number");
    EXPECT_EQ(SQL_UnbindColumn(1, 1, 2), 0);
    EXPECT_EQ(SQL_ResultColumnText(1, 1, 2), "[not bound]");
    // The first unbind has already released the column, so a second one is reported by its return
    // code.
    EXPECT_EQ(SQL_UnbindColumn(1, 1, 2), ODX_COL_NOT_BOUND);

    // An update has no result set, but the statement still reports how many rows it touched.
    Exec("UPDATE t SET v = 'x'");
    EXPECT_EQ(SQL_ResultRowCount(1, 1), 1);
}

TEST_F(Binding, FetchOrientations) {
    OpenDriver(Driver::Sqlite);
    MakeNumbers(3);
    Exec("SELECT n FROM t ORDER BY n");
    // -5 is beyond the special negative values and is refused before anything is fetched, so the
    // next fetch starts from an untouched cursor.
    EXPECT_EQ(SQL_FetchResult(1, 1, -5), ODX_BAD_PARAMETER);
    // A positive argument is a row number: 3 goes straight to the third row, passing over the
    // first two.
    EXPECT_EQ(SQL_FetchResult(1, 1, 3), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 3);
    // Row 3 is the last one, and from there -4 finds no row.
    EXPECT_EQ(SQL_FetchResult(1, 1, -4), SQL_NO_DATA);
    // Without FetchScroll every row argument fetches the next row.
    SQL_SetOptionSInt(7, 0);
    // Running the query again puts the cursor back before the first row, so -2 and -3 can be seen
    // to give rows 1 and 2.
    Exec("SELECT n FROM t ORDER BY n");
    EXPECT_EQ(SQL_FetchResult(1, 1, -2), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 1);
    EXPECT_EQ(SQL_FetchResult(1, 1, -3), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 2);
}

// The one-line layouts of SQL_ResultColumnText(..., -1) and the length limit.
using RowText = DataTest;

TEST_F(RowText, Layouts) {
    OpenDriver(Driver::Sqlite);
    Exec("CREATE TABLE r (a VARCHAR(50), b VARCHAR(50), c VARCHAR(50))");
    Exec("INSERT INTO r VALUES ('one', 'say \"two\"', NULL)");
    struct Case {
        const char* separator;
        int32_t width;
        std::string line;
    };
    // A three-character separator that begins with a quote or a bar also frames the line: its
    // first character opens it and its last closes it. In the quoted layouts, quotes inside a
    // value become backquotes so they can't end the field early. The bar layout pads or cuts each
    // value to the width: "one" gets five blanks, and say "two" keeps five characters and three
    // dots. Other separators simply stand between the values.
    const Case cases[] = {
        {"\",\"", 32, "\"one\",\"say `two`\",\"[NULL]\""},
        {"| |", 8, "|one     |say \"...|[NULL]  |"},
        {"; ", 32, "one; say \"two\"; [NULL]"},
        {"\"\t\"", 32, "\"one\"\t\"say `two`\"\t\"[NULL]\""},
    };
    for (const Case& c : cases) {
        SQL_SetOptionStr(-9, c.separator);
        SQL_SetOptionSInt(60, c.width);
        // Each layout needs a fresh run, as the table has one row and the previous fetch has used
        // it.
        Exec("SELECT a, b, c FROM r");
        ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0);
        // Column -1 stands for the whole row. The null shows its placeholder text and is framed
        // and padded like any other value.
        EXPECT_EQ(SQL_ResultColumnText(1, 1, -1), c.line) << c.separator;
    }
}

TEST_F(RowText, LimitAndControlCharacters) {
    OpenDriver(Driver::Sqlite);
    const std::string forty(40, 'x');
    Exec("CREATE TABLE r (a VARCHAR(50))");
    Exec("INSERT INTO r VALUES ('" + forty + "')");
    Exec("INSERT INTO r VALUES ('a' || char(9) || 'b')");
    Exec("SELECT a FROM r");
    ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0);
    // The limit counts the dots: 29 characters and three dots make the default of 32.
    EXPECT_EQ(SQL_ResultColumnText(1, 1, 1), std::string(29, 'x') + "...");
    SQL_SetOptionSInt(60, 100);
    // The limit is applied when the text is asked for, so the same fetched row now gives all 40
    // characters without another query.
    EXPECT_EQ(SQL_ResultColumnText(1, 1, 1), forty);
    ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0);
    // Control characters are spelled out by their code so that they can't break a one-line
    // display. The tab, code 9, turns one character into eleven.
    EXPECT_EQ(SQL_ResultColumnText(1, 1, 1), "a[ CHR$(9) ]b");
    // Here the limit is 100, and a text just one character too long loses four: 97 remain,
    // followed by the dots.
    EXPECT_EQ(SQL_LimitTextLength(std::string(101, 'y')), std::string(97, 'y') + "...");
}

}  // namespace
