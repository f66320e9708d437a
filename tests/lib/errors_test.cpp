// SPDX-License-Identifier: Apache-2.0
// Error stack: the records library errors leave, the stack limit, ignore lists, the reporting
// exports and ODBC diagnostics collection.
#include <regex>

#include "frame_fixture.h"

namespace {

using Errors = FrameTest;

// Pushes one record with a fixed column (3), function name, number (17) and native code (99), so a
// test varies just the target, the state and the text. The tests below rely on its return value:
// the stack count after the push, or 0 when an ignore list swallowed the record.
int32_t Simulate(int32_t db, int32_t stmt, const std::string& state, const std::string& text) {
    return SQL_ErrorSimulate(db, stmt, 3, "TestFunc", 17, state, 99, text);
}

TEST_F(Errors, BadDatabaseNumberRecord) {
    ASSERT_EQ(SQL_Init(), 0);
    EXPECT_EQ(SQL_UseDB(9), ODX_BAD_PARAMETER);
    // This has to be an assertion: the readers that follow look at the oldest record without
    // removing it, so they mean nothing on an empty stack.
    ASSERT_EQ(SQL_ErrorCount(), 1);
    EXPECT_EQ(SQL_Error(), -1);
    EXPECT_EQ(SQL_ErrorDatabaseNumber(), 9);
    // A failure that concerns a database number leaves -1 in the statement and column fields,
    // because 0 is a usable statement number.
    EXPECT_EQ(SQL_ErrorStatementNumber(), -1);
    EXPECT_EQ(SQL_ErrorColumnNumber(), -1);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_UseDB");
    EXPECT_EQ(SQL_ErrorNumber(), 999000030);
    // The state is the option 30 character followed by the last four digits of the error number:
    // 999000030 gives #0030.
    EXPECT_EQ(SQL_State(), "#0030");
    EXPECT_EQ(SQL_ErrorNativeCode(), 0);
    EXPECT_EQ(SQL_ErrorText(), "[Corvanta][Odelix] Bad Parameter Value");
    EXPECT_TRUE(std::regex_match(SQL_ErrorTime(), std::regex(R"(\d{5}\.\d{3})")));
    EXPECT_EQ(SQL_ErrorFunction(), 0);
    // Field -1 asks for the whole record: nine fields in fixed order, joined by the byte 2, with
    // no separator after the time.
    const std::string whole = SQL_ErrorStr(1, -1);
    // The literal is split after some \x02 escapes on purpose. A hex escape takes in all hex
    // digits that follow, so \x02 directly before 999000030 would be read as one oversized
    // character.
    EXPECT_EQ(whole,
              "9\x02-1\x02-1\x02SQL_UseDB\x02"
              "999000030\x02#0030\x02"
              "0\x02"
              "[Corvanta][Odelix] Bad Parameter Value\x02" +
                  SQL_ErrorTime());
    // Option 30 picks the character before the digits.
    SQL_SetOptionSInt(30, '@');
    // The failing call puts a second record behind the first. Clearing one drops the SQL_UseDB
    // record, so the state read next belongs to the record made after option 30 changed.
    SQL_UseStmt(7);
    SQL_ErrorClearOne();
    EXPECT_EQ(SQL_State(), "@0030");
}

TEST_F(Errors, FieldsOfTheOldestRecordOnly) {
    ASSERT_EQ(SQL_Init(), 0);
    for (int i = 0; i < 5; ++i) Simulate(1, 1, "HY000", "text " + std::to_string(i));
    // Record number 2 gives an empty text although five records are waiting. Later records are
    // reached by clearing the ones before them.
    EXPECT_EQ(SQL_ErrorStr(2, 8), "");
    EXPECT_EQ(SQL_ErrorStr(1, 8), "text 0");
    // Field numbers run from 1 to 9, where 8 is the text and 9 the time. A number on either side
    // gives an empty text.
    EXPECT_EQ(SQL_ErrorStr(1, 0), "");
    EXPECT_EQ(SQL_ErrorStr(1, 10), "");
    // The clearing calls return how many records they removed: one here, then the remaining four,
    // then 0 on an empty stack.
    EXPECT_EQ(SQL_ErrorClearOne(), 1);
    EXPECT_EQ(SQL_ErrorText(), "text 1");
    EXPECT_EQ(SQL_ErrorClearAll(), 4);
    EXPECT_EQ(SQL_ErrorClearOne(), 0);
    // On an empty stack the readers give neutral values, an empty text or 0, so a caller can read
    // without asking for the count first.
    EXPECT_EQ(SQL_ErrorStr(1, 8), "");
    EXPECT_EQ(SQL_ErrorNumber(), 0);
    EXPECT_EQ(SQL_Error(), 0);
}

// A state is brought to exactly five characters: longer input is cut, shorter input is filled with
// underscores, so AB becomes AB___ and an empty state becomes five underscores.
TEST_F(Errors, SqlStateCutAndPadded) {
    ASSERT_EQ(SQL_Init(), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"ABCDEFG", "ABCDE"}, {"AB", "AB___"}, {"", "_____"}, {"01004", "01004"}};
    for (const auto& [given, kept] : cases) {
        Simulate(1, 1, given, "x");
        EXPECT_EQ(SQL_State(), kept);
        // Without this the next pass would read the state of the first case again, since SQL_State
        // reports the oldest record.
        SQL_ErrorClearOne();
    }
}

TEST_F(Errors, StackLimitDropsTheOldest) {
    ASSERT_EQ(SQL_Init(), 0);
    // Option 48 is the stack limit. With 2, the third push still returns 2 because "first" makes
    // room for it, which leaves "second" as the oldest.
    ASSERT_EQ(SQL_SetOptionSInt(48, 2), 0);
    EXPECT_EQ(Simulate(1, 1, "S1", "first"), 1);
    EXPECT_EQ(Simulate(1, 1, "S1", "second"), 2);
    EXPECT_EQ(Simulate(1, 1, "S1", "third"), 2);
    EXPECT_EQ(SQL_ErrorCount(), 2);
    EXPECT_EQ(SQL_ErrorText(), "second");
    // Lowering the limit below the count takes effect with the next error.
    ASSERT_EQ(SQL_SetOptionSInt(48, 64), 0);
    // The count climbs from 2 to 7 here. Setting the limit to 3 is followed by one more push,
    // which has to discard five old records to end at 3.
    for (int i = 0; i < 5; ++i) Simulate(1, 1, "S1", "more");
    ASSERT_EQ(SQL_SetOptionSInt(48, 3), 0);
    EXPECT_EQ(Simulate(1, 1, "S1", "last"), 3);
    EXPECT_EQ(SQL_ErrorCount(), 3);
}

TEST_F(Errors, IgnoreLists) {
    ASSERT_EQ(SQL_Init(), 0);
    // Statement -1 sets the list for the database as a whole, and states are separated by blanks.
    // The return value is the list that was there before, empty the first time.
    EXPECT_EQ(SQL_ErrorIgnore(1, -1, "22001 01004"), "");
    EXPECT_EQ(Simulate(1, 2, "01004", "truncated"), 0);
    // Statement 0 is covered by the whole-database list too.
    EXPECT_EQ(Simulate(1, 0, "01004", "truncated"), 0);
    EXPECT_EQ(SQL_ErrorCount(), 0);
    // The whole state must match, so 01000 passes although 01004 is listed. The next line passes
    // because the list belongs to database 1.
    EXPECT_EQ(Simulate(1, 2, "01000", "general warning"), 1);
    EXPECT_EQ(Simulate(2, 2, "01004", "other database"), 2);
    // A list of one statement covers that statement only.
    EXPECT_EQ(SQL_ErrorIgnore(2, 1, "42S02"), "");
    EXPECT_EQ(Simulate(2, 1, "42S02", "no table"), 0);
    EXPECT_EQ(Simulate(2, 2, "42S02", "no table"), 3);
    // Replacing a list hands back the previous one.
    EXPECT_EQ(SQL_ErrorIgnore(1, -1, ""), "22001 01004");
    // The empty list set above has lifted the suppression, so the same state that returned 0
    // earlier now becomes the fourth record.
    EXPECT_EQ(Simulate(1, 2, "01004", "truncated"), 4);
    // Numbers outside the tables.
    SQL_ErrorClearAll();
    // With the default tables, databases 1 to 2 and statements -1 to 2 are accepted. Each of these
    // four calls is just outside one bound. The empty result looks like "no previous list", so the
    // error count is what proves the refusal.
    EXPECT_EQ(SQL_ErrorIgnore(0, -1, "x"), "");
    EXPECT_EQ(SQL_ErrorIgnore(3, -1, "x"), "");
    EXPECT_EQ(SQL_ErrorIgnore(1, -2, "x"), "");
    EXPECT_EQ(SQL_ErrorIgnore(1, 3, "x"), "");
    EXPECT_EQ(SQL_ErrorCount(), 4);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_ErrorIgnore");
}

TEST_F(Errors, QuickOneLayout) {
    ASSERT_EQ(SQL_Init(), 0);
    SQL_ErrorSimulate(1, 2, 12, "SQL_ResultColumnStr", 999000038, "#0038", 5, "the text");
    // The time must be read first, because SQL_ErrorQuickOne removes the record it formats.
    const std::string time = SQL_ErrorTime();
    const std::string line = SQL_ErrorQuickOne();
    // The fixed part is 81 characters: time 13, function 25, database, statement and column 4
    // each, number 11, state 6, native code 11, and 3 for the dashes. The eight characters of the
    // text follow.
    ASSERT_EQ(line.size(), 81u + 8u);
    EXPECT_EQ(line.substr(0, 13), "[" + time + "]  ");
    EXPECT_EQ(line.substr(13, 25), "SQL_ResultColumnStr      ");
    EXPECT_EQ(line.substr(38, 4), "1   ");
    EXPECT_EQ(line.substr(42, 4), "2   ");
    EXPECT_EQ(line.substr(46, 4), "12  ");
    EXPECT_EQ(line.substr(50, 11), "999000038  ");
    EXPECT_EQ(line.substr(61, 6), "#0038 ");
    EXPECT_EQ(line.substr(67, 11), "5          ");
    EXPECT_EQ(line.substr(78), "-- the text");
    EXPECT_EQ(SQL_ErrorCount(), 0);
    EXPECT_EQ(SQL_ErrorQuickOne(), "");
    // A long value is overwritten by the next field; nothing passes column 81 but the text.
    SQL_ErrorSimulate(1, 2, 12, std::string(40, 'F'), 1234567890, "S", 1234567890, "t");
    const std::string cut = SQL_ErrorQuickOne();
    // The 40-character name keeps its first 25 characters, since the database field starts at
    // offset 38 and overwrites the rest.
    EXPECT_EQ(cut.substr(13, 25), std::string(25, 'F'));
    EXPECT_EQ(cut.substr(38, 1), "1");
    EXPECT_EQ(cut.substr(67, 11), "1234567890 ");
    EXPECT_EQ(cut.substr(78), "-- t");
}

TEST_F(Errors, QuickAllJoinsAndEmpties) {
    ASSERT_EQ(SQL_Init(), 0);
    EXPECT_EQ(SQL_ErrorQuickAll(), "");
    Simulate(1, 1, "A", "one");
    Simulate(1, 1, "B", "two");
    Simulate(1, 1, "C", "three");
    const std::string all = SQL_ErrorQuickAll();
    EXPECT_EQ(SQL_ErrorCount(), 0);
    // The nine characters in brackets are the time, five digits, a dot and three digits. The
    // pattern also fixes the order, oldest record first, and the " | " between records.
    std::regex joined(R"(\[.{9}\] .*one \| \[.{9}\] .*two \| \[.{9}\] .*three)");
    EXPECT_TRUE(std::regex_match(all, joined)) << all;
}

TEST_F(Errors, MessageBoxPerError) {
    ASSERT_EQ(SQL_Init(), 0);
    // The handler is passed as a plain function pointer, so the lambda can't capture. Static
    // variables are how it hands its arguments back to the test.
    static std::string shown;
    static int32_t style = -1;
    SQL_SetDialogHandlers(
        [](const char*, const char* text, int32_t s, int32_t) -> int32_t {
            shown = text;
            style = s;
            return 2;
        },
        nullptr);
    // Option 64 turns on a message box per error, and its value reaches the handler as the style,
    // which is why 1 is expected there.
    ASSERT_EQ(SQL_SetOptionSInt(64, 1), 0);
    SQL_UseDB(9);
    // The handlers are taken out before the checks, so that nothing after this point calls into
    // the test's lambda.
    SQL_SetDialogHandlers(nullptr, nullptr);
    EXPECT_EQ(style, 1);
    EXPECT_EQ(shown,
              "ERROR: My Program / My Module / SQL_UseDB\r\rERR # 999000030\r\r"
              "MSG: [Corvanta][Odelix] Bad Parameter Value\r\rDB 9, Stmt -1, State #0030, "
              "Thread 0 ");
    // The button is the handler's return value. Showing the box doesn't use up the record, which
    // stays on the stack for the count below.
    EXPECT_EQ(SQL_MsgBoxButton(), 2);
    EXPECT_EQ(SQL_ErrorCount(), 1);
}

TEST_F(Errors, BeforeInitialisationNothingIsInRange) {
    // Database 1 would be valid after SQL_Init. Without it no number is in range, yet the error
    // stack already works and takes the record.
    EXPECT_EQ(SQL_UseDB(1), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_ErrorCount(), 1);
    EXPECT_EQ(SQL_ErrorIgnore(1, -1, "x"), "");
}

}  // namespace

namespace {

// Opens database 1 on a SQLite file in the test's own folder and leaves database 2 closed, so
// tests can tell a number out of range from one that is valid but not open.
class ErrorsOnData : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_EQ(SQL_Init(), 0);
        int32_t prompt = 0;
        ASSERT_TRUE(SQL_Okay(
            SQL_OpenDatabase(1, testsupport::OdbcEnv::SqliteConnect(Path("e.db")), prompt)));
        // SQL_Okay also accepts success with information, which can leave records behind. Clearing
        // them lets each test count from zero.
        SQL_ErrorClearAll();
    }
    void TearDown() override {
        // Shutdown comes before the base class, which deletes the folder holding the open database
        // file.
        SQL_Shutdown();
        FrameTest::TearDown();
    }
};

struct LadderCase {
    int32_t database, statement, column;
    int32_t code;
};

TEST_F(ErrorsOnData, LadderDecidesTheFirstFailedRung) {
    // One open statement with a single column makes column 1 the valid target and column 2 valid
    // by range but not bound.
    ASSERT_EQ(SQL_Statement(1, 1, 3, "SELECT 1 AS one"), 0);
    const LadderCase cases[] = {
        {0, 1, 1, ODX_BAD_PARAMETER},  {3, 1, 1, ODX_BAD_PARAMETER}, {2, 1, 1, ODX_DB_NOT_OPEN},
        {1, 3, 1, ODX_BAD_PARAMETER},  {1, 2, 1, ODX_STMT_NOT_OPEN}, {1, 1, 33, ODX_BAD_PARAMETER},
        {1, 1, -1, ODX_BAD_PARAMETER}, {1, 1, 2, ODX_COL_NOT_BOUND},
    };
    // The checks run from database to statement to column, and at each level the range comes
    // before the state. So {3,1,1} is a bad parameter, while {2,1,1} passes the range check and
    // fails as not open.
    for (const LadderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.database << "/" << c.statement << "/" << c.column);
        EXPECT_EQ(SQL_ResultColumnSInt(c.database, c.statement, c.column), 0);
        // Exactly one record shows that checking stops at the first failure. The getter's 0 could
        // also be a real value, so the record is what tells them apart.
        ASSERT_EQ(SQL_ErrorCount(), 1);
        EXPECT_EQ(SQL_ErrorNumber(), c.code);
        EXPECT_EQ(SQL_ErrorFuncName(), "SQL_ResultColumnSInt");
        EXPECT_EQ(SQL_ErrorDatabaseNumber(), c.database);
        EXPECT_EQ(SQL_ErrorStatementNumber(), c.statement);
        EXPECT_EQ(SQL_ErrorColumnNumber(), c.column);
        SQL_ErrorClearAll();
    }
    // After all the refusals the statement is still usable: it fetches its row and column 1 reads
    // as 1.
    EXPECT_EQ(SQL_FetchResult(1, 1, 0), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 1);
    EXPECT_EQ(SQL_ErrorCount(), 0);
}

TEST_F(ErrorsOnData, FailureWithoutDiagnosticRecord) {
    // The SQLite driver fails a fetch after a statement without a result set, leaving no
    // diagnostic record behind.
    ASSERT_EQ(SQL_Statement(1, 1, 3, "CREATE TABLE t(a)"), 0);
    EXPECT_EQ(SQL_FetchResult(1, 1, 0), SQL_ERROR);
    // A failed call is recorded even when the driver explains nothing: the number is the return
    // code and the state is five question marks.
    ASSERT_EQ(SQL_ErrorCount(), 1);
    EXPECT_EQ(SQL_ErrorFuncName(), "ODBC");
    EXPECT_EQ(SQL_ErrorNumber(), SQL_ERROR);
    EXPECT_EQ(SQL_State(), "?????");
    EXPECT_EQ(SQL_ErrorNativeCode(), 0);
    EXPECT_EQ(SQL_ErrorText(), "[ODBC][ODBC]No Diagnostic Record");
    EXPECT_EQ(SQL_ErrorDatabaseNumber(), 1);
    EXPECT_EQ(SQL_ErrorStatementNumber(), 1);
}

TEST_F(ErrorsOnData, DriverRecordsAndIgnoredWarnings) {
    EXPECT_EQ(SQL_Statement(1, 1, 3, "SELECT * FROM missing"), SQL_ERROR);
    ASSERT_EQ(SQL_ErrorCount(), 1);
    // Errors from the driver are filed under "ODBC" and not under the library function called,
    // with the ODBC return code as their number.
    EXPECT_EQ(SQL_ErrorFuncName(), "ODBC");
    EXPECT_EQ(SQL_ErrorNumber(), SQL_ERROR);
    EXPECT_NE(SQL_ErrorText().find("missing"), std::string::npos) << SQL_ErrorText();
    // The state is taken from the driver's own record, so the test doesn't depend on which code
    // the driver chooses for a missing table.
    const std::string state = SQL_State();
    SQL_ErrorClearAll();
    // Ignoring the state for the whole database hides it on every statement.
    SQL_ErrorIgnore(1, -1, "xx " + state);
    // Ignoring keeps the record off the stack but doesn't hide the failure: the call still returns
    // SQL_ERROR.
    EXPECT_EQ(SQL_Statement(1, 2, 3, "SELECT * FROM missing"), SQL_ERROR);
    EXPECT_EQ(SQL_ErrorCount(), 0);
}

}  // namespace
