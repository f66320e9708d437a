// SPDX-License-Identifier: Apache-2.0
// Statements: the three actions of SQL_Statement, statement modes applied at opening, closing,
// attributes and the statement's SQL text.
#include "data_fixture.h"

namespace {

// Runs each TEST_P below once per driver in the list at INSTANTIATE_TEST_SUITE_P, so an expected
// value must hold for SQLite, PostgreSQL and MariaDB alike. What holds for one driver only belongs
// in StatementChecks.
class Statements : public DriverTest {};

// Counts by fetching with direction 0 until the first non-zero result, so it starts at the current
// position and uses the rows up. A failed fetch ends the loop just as the end of data does: it
// shows as a count that is too small.
int32_t CountRows(int32_t database, int32_t statement) {
    int32_t rows = 0;
    while (SQL_FetchResult(database, statement, 0) == 0) ++rows;
    return rows;
}

TEST_P(Statements, ExecutePreparedChecksTheSqlText) {
    MakeNumbers(3);
    const std::string sql = "SELECT n FROM t ORDER BY n";
    struct Case {
        std::string sql;
        int32_t result;
    };
    // The order matters: the prepared text runs, another text is refused, and the empty text then
    // still runs what was prepared, so the refusal in between must not have dropped it.
    const Case cases[] = {{sql, 0}, {"SELECT v FROM t", ODX_BAD_PARAMETER}, {"", 0}};
    ASSERT_EQ(SQL_Statement(1, 1, 1, sql), 0) << Errors();
    EXPECT_EQ(SQL_StatementInfoStr(1, 1, 1), sql);
    for (const Case& c : cases) {
        EXPECT_EQ(SQL_Statement(1, 1, 2, c.sql), c.result) << "[" << c.sql << "] " << Errors();
        if (c.result != 0) continue;
        // True is -1 and false is 0 here. The flag turns only when a fetch runs past the last row,
        // which CountRows does.
        EXPECT_EQ(SQL_EndOfData(1, 1), 0);  // executed again, not fetched yet
        EXPECT_EQ(CountRows(1, 1), 3);
        EXPECT_EQ(SQL_EndOfData(1, 1), -1);
    }
}

TEST_P(Statements, ExecuteWithoutPrepare) {
    MakeNumbers(1);
    // Statement 2 was never opened or prepared, which gives its own code, unlike statement 1
    // below, which Exec has opened.
    EXPECT_EQ(SQL_Statement(1, 2, 2, ""), ODX_STMT_NOT_PREPARED);
    // After an immediate execution nothing is prepared: the driver refuses the execute.
    Exec("SELECT n FROM t");
    // Even the very text that was just executed is refused, because the comparison is with a
    // prepared text and there is none.
    EXPECT_EQ(SQL_Statement(1, 1, 2, "SELECT n FROM t"), ODX_BAD_PARAMETER);
    // SQL_ErrorFuncName reports the oldest error, so those of the two refusals must go before the
    // driver's own error can be read.
    SQL_ErrorClearAll();
    EXPECT_EQ(SQL_Statement(1, 1, 2, ""), SQL_ERROR);
    EXPECT_EQ(SQL_ErrorFuncName(), "ODBC");
    EXPECT_EQ(SQL_Statement(1, 1, 7, "SELECT n FROM t"), 0);  // other actions do nothing
}

TEST_P(Statements, MaxRowsModeTakesEffectAtTheNextOpening) {
    MakeNumbers(150);
    Exec("SELECT n FROM t");
    SQL_ErrorClearAll();  // PostgreSQL warns about the cursor it chose
    // Statement 1 is open, so the mode is stored for later and the caller gets an advisory instead
    // of 0. The table has 150 rows and the limit is 100, so the counts below tell whether the
    // limit was in force.
    EXPECT_EQ(SQL_StatementMode(1, 1, SQL_ATTR_MAX_ROWS, 100), ODX_ADVISORY);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_StatementMode");
    EXPECT_EQ(CountRows(1, 1), 150);  // the open statement keeps its cursor

    Exec("SELECT n FROM t");
    EXPECT_EQ(SQL_StatementAttrib(1, 1, SQL_ATTR_MAX_ROWS), 100u);
    EXPECT_EQ(CountRows(1, 1), 100);

    // With the statement closed first, the same call returns 0 and no advisory. The value 0 lifts
    // the limit, and all 150 rows come back.
    SQL_CloseStatement(1, 1);
    EXPECT_EQ(SQL_StatementMode(1, 1, SQL_ATTR_MAX_ROWS, 0), 0);
    Exec("SELECT n FROM t");
    EXPECT_EQ(CountRows(1, 1), 150);
}

TEST_P(Statements, DefaultStaticCursorScrolls) {
    MakeNumbers(3);
    Exec("SELECT n FROM t ORDER BY n");
    // ODBC numbers the static cursor 3; the backward fetches below need a cursor that scrolls.
    EXPECT_EQ(SQL_StatementAttrib(1, 1, SQL_ATTR_CURSOR_TYPE), 3u);
    // Negative directions are commands and positive ones row numbers. From the start, -3 goes to
    // the last row (3) and -2 one back (2); 1 then means row 1, not one step forward, which would
    // give 3; and -1 is the first row, so it stays on 1.
    EXPECT_EQ(SQL_FetchResult(1, 1, -3), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 3);
    EXPECT_EQ(SQL_FetchResult(1, 1, -2), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 2);
    EXPECT_EQ(SQL_FetchResult(1, 1, 1), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 1);
    EXPECT_EQ(SQL_FetchResult(1, 1, -1), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 1);
}

TEST_P(Statements, RefusedModeIsAnAdvisoryAndTheStatementOpens) {
    MakeNumbers(2);
    SQL_ErrorClearAll();
    // No driver offers a cursor type 77: the mode is refused when the statement opens.
    SQL_StatementMode(1, 1, SQL_ATTR_CURSOR_TYPE, 77);
    EXPECT_EQ(SQL_Statement(1, 1, 3, "SELECT n FROM t"), 0);
    bool advisory = false;
    // An opening may leave several entries, so all are read and one match is enough. Number and
    // function name are read from the same entry before SQL_ErrorClearOne drops it.
    while (SQL_ErrorCount() > 0) {
        advisory = advisory || (SQL_ErrorNumber() == ODX_ADVISORY &&
                                SQL_ErrorFuncName() == "SQL_OpenStatement");
        SQL_ErrorClearOne();
    }
    EXPECT_TRUE(advisory);
    EXPECT_EQ(CountRows(1, 1), 2);
}

TEST_P(Statements, CloseAllIncludesStatementZero) {
    ASSERT_EQ(SQL_OpenStatement(1, 0), 0);
    ASSERT_EQ(SQL_OpenStatement(1, 2), 0);
    // Numbers 0 and 2 are taken, and the answer is the gap at 1, not the number after the highest
    // one.
    EXPECT_EQ(SQL_NewStatementNumber(1), 1);
    EXPECT_EQ(SQL_StatementIsOpen(1, 0), -1);
    // Statement number -1 stands for all statements of the database.
    EXPECT_EQ(SQL_CloseStatement(1, -1), 0);
    EXPECT_EQ(SQL_StatementIsOpen(1, 0), 0);
    EXPECT_EQ(SQL_StatementIsOpen(1, 2), 0);
    // A closed statement reports the end of data, so a loop that waits for it cannot run forever.
    EXPECT_EQ(SQL_EndOfData(1, 2), -1);  // closed
    // Closing one statement that is not open is an error, whereas the close of all above returned
    // 0.
    EXPECT_EQ(SQL_CloseStatement(1, 2), ODX_STMT_NOT_OPEN);
}

INSTANTIATE_TEST_SUITE_P(Drivers, Statements,
                         ::testing::Values(Driver::Sqlite, Driver::Postgres, Driver::Mariadb),
                         DriverLabel);

using StatementChecks = DataTest;

// Shows which check wins when several would fail. Statement 1 is closed throughout, yet attribute
// 13 gives a bad parameter and attribute 1 gives "not open": the attribute is checked before the
// state of the statement.
TEST_F(StatementChecks, ArgumentsAreCheckedInLadderOrder) {
    OpenDriver(Driver::Sqlite);
    SQL_SetOptionSInt(10, 0);  // no automatic opening of database 2
    struct Case {
        int32_t got, want;
        const char* function;
    };
    // All eight calls run while this array is built, from top to bottom, so their errors are
    // queued before the loop starts. The loop then takes them off oldest first; a call that left
    // no error, or two, would shift every name after it.
    const Case cases[] = {
        {SQL_Statement(2, 1, 3, "SELECT 1"), ODX_DB_NOT_OPEN, "SQL_Statement"},
        {SQL_Statement(1, 3, 3, "SELECT 1"), ODX_BAD_PARAMETER, "SQL_Statement"},
        {SQL_StatementMode(1, 1, 13, 1), ODX_BAD_PARAMETER, "SQL_StatementMode"},
        {SQL_SetStatementAttrib(1, 1, 13, 1), ODX_BAD_PARAMETER, "SQL_SetStatementAttrib"},
        {SQL_SetStatementAttrib(1, 1, 1, 1), ODX_STMT_NOT_OPEN, "SQL_SetStatementAttrib"},
        {SQL_FetchResult(1, 1, 0), ODX_STMT_NOT_OPEN, "SQL_FetchResult"},
        {SQL_OpenStatement(2, 1), ODX_DB_NOT_OPEN, "SQL_OpenStatement"},
        {SQL_ResetStatementMode(1, 5), ODX_BAD_PARAMETER, "SQL_ResetStatementMode"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.function;
        EXPECT_EQ(SQL_ErrorFuncName(), c.function);
        SQL_ErrorClearOne();
    }
    EXPECT_EQ(SQL_ErrorCount(), 0);
}

TEST_F(StatementChecks, ModeFourIsStoredButNeverApplied) {
    OpenDriver(Driver::Sqlite);
    EXPECT_EQ(SQL_StatementMode(1, 1, 4, 1), 0);
    EXPECT_EQ(SQL_Statement(1, 1, 3, "SELECT 1"), 0);
    EXPECT_EQ(SQL_ErrorCount(), 0);
    // The call returns 0 and still records an error, so the result alone does not tell that the
    // attribute was refused.
    EXPECT_EQ(SQL_SetStatementAttrib(1, 1, 4, 1), 0);
    EXPECT_EQ(SQL_ErrorNumber(), ODX_BAD_PARAMETER);
}

// No driver is opened, and option 10 keeps its default, unlike in
// ArgumentsAreCheckedInLadderOrder, which sets it to 0.
TEST_F(StatementChecks, ClosedDatabaseWithAutoOpenStillFails) {
    // Option 10 asks the driver manager for a data source; with no prompt available here
    // the database stays closed.
    EXPECT_EQ(SQL_Statement(1, 1, 3, "SELECT 1"), ODX_DB_NOT_OPEN);
    EXPECT_EQ(SQL_DatabaseIsOpen(1), 0);
    EXPECT_EQ(SQL_ErrorFuncName(), "ODBC");  // the driver manager's answer to the prompt
}

TEST_F(StatementChecks, ShortFormsAndNativeSyntax) {
    OpenDriver(Driver::Sqlite);
    // The short forms take no numbers and work on the current database and statement, so this call
    // must come first. The full form at the end confirms that it was statement 2 that they opened
    // and closed.
    ASSERT_EQ(SQL_UseDBStmt(1, 2), 0);
    EXPECT_EQ(SQL_Stmt(3, "SELECT 7"), 0);
    EXPECT_EQ(SQL_StmtIsOpen(), -1);
    EXPECT_EQ(SQL_StmtInfoStr(1), "SELECT 7");
    EXPECT_EQ(SQL_StmtInfoStr(2), "SELECT 7");
    // Only translates the text: the open statement is untouched, and the fetch below still returns
    // 7, not 8.
    EXPECT_EQ(SQL_StmtNativeSyntax("SELECT 8"), "SELECT 8");
    EXPECT_EQ(SQL_Fetch(0), 0);
    EXPECT_EQ(SQL_ResColSInt(1), 7);
    EXPECT_EQ(SQL_CloseStmt(), 0);
    EXPECT_EQ(SQL_StatementIsOpen(1, 2), 0);
    EXPECT_EQ(SQL_ErrorCount(), 0) << Errors();
}

}  // namespace
