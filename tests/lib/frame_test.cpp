// SPDX-License-Identifier: Apache-2.0
// Library frame: initialisation and shutdown, option tables, current numbers, environment.
#include "frame_fixture.h"

namespace {

using Frame = FrameTest;

TEST_F(Frame, InitializeRangeChecksRecordNothing) {
    // Each call changes one argument of the valid set (2, 2, 32, 3, 3, 0, 0, 0), from the first to
    // the sixth in turn, so a refusal points to that argument's own check.
    EXPECT_EQ(SQL_Initialize(3, 2, 32, 3, 3, 0, 0, 0), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_Initialize(2, 3, 32, 3, 3, 0, 0, 0), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_Initialize(2, 2, 31, 3, 3, 0, 0, 0), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_Initialize(2, 2, 32, 0, 3, 0, 0, 0), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_Initialize(2, 2, 32, 3, 4, 0, 0, 0), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_Initialize(2, 2, 32, 3, 3, 1, 0, 0), ODX_BAD_PARAMETER);
    // These refusals are reported by return value alone, unlike the repeated initialisation in the
    // next test, which does leave a record.
    EXPECT_EQ(SQL_ErrorCount(), 0);
    // None of them used up the one initialisation of the process.
    EXPECT_EQ(SQL_Init(), 0);
}

TEST_F(Frame, SecondInitializeCantBeDone) {
    // One database and no statements besides 0. The fifth argument, 1, is the ODBC version asked
    // for, and the last is the icon module.
    ASSERT_EQ(SQL_Initialize(1, 0, 32, 3, 1, 0, 0, 77), 0);
    EXPECT_EQ(SQL_EnvironAttribSInt(SQL_ATTR_ODBC_VERSION), 2);  // raised to 2
    EXPECT_EQ(SQL_OptionSInt(50), 77);  // the icon module is option 50's default
    // Changing the option and then resetting proves that 77 became the default itself and wasn't
    // just written once as the current value.
    SQL_SetOptionSInt(50, 5);
    SQL_OptionResetAll();
    EXPECT_EQ(SQL_OptionSInt(50), 77);
    EXPECT_EQ(SQL_CurrentDB(), 1);
    EXPECT_EQ(SQL_CurrentStmt(), 0);  // no statement 1 to make current
    EXPECT_EQ(SQL_Init(), ODX_CANT_BE_DONE);
    EXPECT_EQ(SQL_ErrorCount(), 1);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_Initialize");
    EXPECT_EQ(SQL_ErrorText(), "[Corvanta][Odelix] Can't Be Done");
    // The record belongs to no database, hence -1.
    EXPECT_EQ(SQL_ErrorDatabaseNumber(), -1);
}

TEST_F(Frame, ShutdownTwiceAndNoWayBack) {
    ASSERT_EQ(SQL_Init(), 0);
    EXPECT_EQ(SQL_Shutdown(), 0);
    // A second shutdown is told by its return value and adds nothing to the error stack.
    EXPECT_EQ(SQL_Shutdown(), SQL_INVALID_HANDLE);
    EXPECT_EQ(SQL_ErrorCount(), 0);
    // The error code comes back in place of the attribute value, so a caller has to tell the two
    // apart.
    EXPECT_EQ(SQL_EnvironAttribSInt(SQL_ATTR_ODBC_VERSION), ODX_CANT_BE_DONE);
    // Automatic initialisation after shutdown fails like a second SQL_Initialize.
    SQL_SetOptionSInt(5, -1);
    EXPECT_EQ(SQL_ErrorNumber(), ODX_CANT_BE_DONE);
}

TEST_F(Frame, OptionsInitialiseAutomatically) {
    // There is no SQL_Init here on purpose: setting an option is enough to initialise the library,
    // and the version then reads as 3.
    EXPECT_EQ(SQL_SetOptionSInt(60, 100), 0);
    EXPECT_EQ(SQL_EnvironAttribSInt(SQL_ATTR_ODBC_VERSION), 3);
    EXPECT_EQ(SQL_OptionSInt(60), 100);
    EXPECT_EQ(SQL_OptionSInt(48), 64);  // the defaults were written before the change
}

struct OptionCase {
    int32_t option, value;
    int32_t result;  // 0 accepted, else refused
    int32_t stored;  // what the option reads afterwards
};

// Each row sets one option and reads it back. Where an option has a refused and an accepted row,
// the refused one stands first, so its stored value shows the untouched default: 30 stays at 35
// after 31 is refused, then takes 32.
TEST_F(Frame, OptionAcceptance) {
    ASSERT_EQ(SQL_Init(), 0);
    const OptionCase cases[] = {
        {1, 5, 0, -1},
        {5, 1, 0, -1},
        {24, 0, 0, 0},
        {30, 31, ODX_BAD_PARAMETER, 35},
        {30, 32, 0, 32},
        {26, 256, ODX_BAD_PARAMETER, 126},
        {25, 0, 0, 0},
        {60, 2, ODX_BAD_PARAMETER, 32},
        {60, 3, 0, 3},
        {47, 50, ODX_BAD_PARAMETER, 9999},
        {47, 64, 0, 64},
        {48, 0, ODX_BAD_PARAMETER, 64},
        {40, 1, 0, 1},
        {49, 0, ODX_BAD_PARAMETER, 32500},
        {51, 7, 0, 7},
        {61, 1023, ODX_BAD_PARAMETER, 1024},
        {61, 4096, 0, 4096},
        {63, 5, ODX_BAD_PARAMETER, -1},
        {63, 48, 0, 48},
        {64, 6, ODX_BAD_PARAMETER, -1},
        {64, -2, ODX_BAD_PARAMETER, -1},
        {68, 4, ODX_BAD_PARAMETER, 1},
        {69, -1, ODX_BAD_PARAMETER, 0},
        {84, 7, 0, 7},
        {62, 1, ODX_BAD_PARAMETER, 0},
        {98, 5, ODX_BAD_PARAMETER, 1},
        {65, 3, ODX_BAD_PARAMETER, 0},
    };
    // Fifteen rows are refused, which is below the stack limit of 64, so no record is dropped and
    // the counts can be compared. A new refused row needs no change here.
    int32_t refused = 0;
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " value " << c.value);
        EXPECT_EQ(SQL_SetOptionSInt(c.option, c.value), c.result);
        EXPECT_EQ(SQL_OptionSInt(c.option), c.stored);
        if (c.result) ++refused;
    }
    EXPECT_EQ(SQL_ErrorCount(), refused);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_SetOptionSInt");
    // Options 0 and 100 lie just outside the table of integer options. Reading such a number
    // returns the error code as if it were the value, and the text reader gives an empty text.
    EXPECT_EQ(SQL_SetOptionSInt(0, 1), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_SetOptionSInt(100, 1), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_OptionSInt(100), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_OptionStr(0), "");
}

TEST_F(Frame, LoweringTheMaxima) {
    ASSERT_EQ(SQL_Init(), 0);
    // Option 65 is the highest database number and 66 the highest statement number. Lowering them
    // takes effect at once for the calls that follow.
    EXPECT_EQ(SQL_SetOptionSInt(65, 1), 0);
    EXPECT_EQ(SQL_UseDB(2), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_SetOptionSInt(65, 2), ODX_BAD_PARAMETER);  // never raised again
    EXPECT_EQ(SQL_SetOptionSInt(66, 0), 0);
    EXPECT_EQ(SQL_UseStmt(1), ODX_BAD_PARAMETER);
    // Statement 0 stays valid even when the maximum is 0.
    EXPECT_EQ(SQL_UseStmt(0), 0);
}

TEST_F(Frame, TextOptions) {
    ASSERT_EQ(SQL_Init(), 0);
    // Negative numbers are text options. An integer written to one is stored as its digits and can
    // be read back either way.
    EXPECT_EQ(SQL_SetOptionSInt(-2, 7), 0);
    EXPECT_EQ(SQL_OptionStr(-2), "7");
    EXPECT_EQ(SQL_OptionSInt(-2), 7);
    // An integer option read as text keeps a leading blank in the place of the sign when it isn't
    // negative: " 64" but "-1".
    EXPECT_EQ(SQL_OptionStr(48), " 64");
    EXPECT_EQ(SQL_OptionStr(63), "-1");
    EXPECT_EQ(SQL_OptionStr(-1), "My Company");
    EXPECT_EQ(SQL_OptionStr(-9), "\",\"");
    // Option -30 holds the wording that appears after the bracketed prefix in error texts, so
    // changing it would change what the error tests see.
    EXPECT_EQ(SQL_OptionStr(-30), "Bad Parameter Value");
    EXPECT_EQ(SQL_OptionStr(-33), "");
    const std::pair<int32_t, std::string> defaults[] = {
        {-10, " | "},
        {-12, "True"},
        {-13, "False"},
        {-14, "[NULL]"},
        {-15, "[not bound]"},
        {-19, "\\ODELIX.LOG"},
        {-20, "SELECT A DSN FILE"},
        {-28, "ERROR: "},
        {-29, ""},
        {-48, "Can't Be Done"},
        {-49, "Advisory"},
        {-90, "\\"},
        {-91, ""},
        {-92, "r"},
        {-96, "e"},
        {-97, "ascii"},
        {-98, ""},
    };
    for (const auto& [option, text] : defaults) EXPECT_EQ(SQL_OptionStr(option), text) << option;
    // Numeric texts for integer options round halves to even.
    EXPECT_EQ(SQL_SetOptionStr(60, "40.5"), 0);
    EXPECT_EQ(SQL_OptionSInt(60), 40);
    // Reading stops at the first character that can't belong to the number, so " wide" is ignored.
    // Leading blanks and exponents are accepted, as the next case shows.
    EXPECT_EQ(SQL_SetOptionStr(60, "41.5 wide"), 0);
    EXPECT_EQ(SQL_OptionSInt(60), 42);
    EXPECT_EQ(SQL_SetOptionStr(60, " 1e2"), 0);
    EXPECT_EQ(SQL_OptionSInt(60), 100);
    EXPECT_EQ(SQL_SetOptionStr(60, "two"), ODX_BAD_PARAMETER);  // reads as 0
    // Hexadecimal isn't understood. As 16 the value would be within option 60's range, so the
    // refusal shows that it wasn't read that way.
    EXPECT_EQ(SQL_SetOptionStr(60, "0x10"), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_SetOptionStr(-100, "x"), ODX_BAD_PARAMETER);
    // The oldest record comes from the "two" case. It names the integer setter although
    // SQL_SetOptionStr was called, because text for a positive option ends up in the integer
    // setter.
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_SetOptionSInt");
    // Resetting restores the defaults but not the lowered maxima.
    SQL_SetOptionSInt(65, 1);
    EXPECT_EQ(SQL_OptionResetAll(), 0);
    EXPECT_EQ(SQL_OptionStr(-2), "My Program");
    EXPECT_EQ(SQL_OptionSInt(60), 32);
    EXPECT_EQ(SQL_OptionSInt(65), 1);
}

TEST_F(Frame, CurrentNumbers) {
    ASSERT_EQ(SQL_Init(), 0);
    EXPECT_EQ(SQL_CurrentDB(), 1);
    EXPECT_EQ(SQL_CurrentStmt(), 1);
    // Statement 0 can be made current, but there is no database 0.
    EXPECT_EQ(SQL_UseStmt(0), 0);
    EXPECT_EQ(SQL_UseDB(0), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_UseDBStmt(2, 2), 0);
    // The database number 1 is fine and the statement number 3 isn't. The call must then change
    // neither, so both current numbers stay at 2.
    EXPECT_EQ(SQL_UseDBStmt(1, 3), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_CurrentDB(), 2);  // put back after the failed statement number
    EXPECT_EQ(SQL_CurrentStmt(), 2);
    EXPECT_EQ(SQL_ErrorStatementNumber(), -1);  // the UseDB record comes first
    SQL_ErrorClearOne();
    // The second record comes from SQL_UseDBStmt. It carries the refused statement number and -1
    // for the database, which wasn't at fault.
    EXPECT_EQ(SQL_ErrorStatementNumber(), 3);
    EXPECT_EQ(SQL_ErrorDatabaseNumber(), -1);
    // The answer is the lowest number that isn't open, whatever the current database is: 1 here,
    // although 2 is current.
    EXPECT_EQ(SQL_NewDatabaseNumber(), 1);
    EXPECT_EQ(SQL_NewDBNumber(), 1);
}

TEST_F(Frame, NewDatabaseNumberWhenAllOpen) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string connect = testsupport::OdbcEnv::SqliteConnect(Path("a.db"));
    int32_t prompt = 0;
    ASSERT_TRUE(SQL_Okay(SQL_OpenDatabase(1, connect, prompt)));
    EXPECT_EQ(SQL_NewDatabaseNumber(), 2);
    prompt = 0;
    ASSERT_TRUE(SQL_Okay(SQL_OpenDatabase(2, connect, prompt)));
    // With both numbers in use there is none to offer, and that is -1 and not an error code.
    EXPECT_EQ(SQL_NewDatabaseNumber(), -1);
    // Shutdown succeeds with both databases still open, so callers needn't close them first.
    EXPECT_EQ(SQL_Shutdown(), 0);
}

// What is open above a lowered maximum is closed with it, so shutdown still frees everything.
TEST_F(Frame, LoweringTheMaximaClosesWhatLiesAbove) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string connect = testsupport::OdbcEnv::SqliteConnect(Path("a.db"));
    int32_t prompt = 0;
    ASSERT_TRUE(SQL_Okay(SQL_OpenDatabase(1, connect, prompt)));
    ASSERT_TRUE(SQL_Okay(SQL_OpenDatabase(2, connect, prompt)));
    // Statement 2 of database 1 and database 2 as a whole are the two things that will lie above
    // the lowered maxima.
    ASSERT_EQ(SQL_Statement(1, 2, 3, "SELECT 1"), 0);
    EXPECT_EQ(SQL_SetOptionSInt(66, 1), 0);
    EXPECT_EQ(SQL_SetOptionSInt(65, 1), 0);
    // Database 1 is within the new maximum and must survive, with -1 standing for true. The
    // closing of the others leaves no record.
    EXPECT_EQ(SQL_DatabaseIsOpen(1), -1);
    EXPECT_EQ(SQL_ErrorCount(), 0);
    EXPECT_EQ(SQL_Shutdown(), 0);
}

TEST_F(Frame, EnvironmentAttributes) {
    ASSERT_EQ(SQL_Init(), 0);
    // Connection pooling can't be set through this call: the value is refused and recorded, while
    // the ODBC version below can be changed after initialisation.
    EXPECT_EQ(SQL_SetEnvironAttribSInt(SQL_ATTR_CONNECTION_POOLING, 0), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_SetEnvironAttribSInt");
    EXPECT_EQ(SQL_SetEnvironAttribSInt(SQL_ATTR_ODBC_VERSION, 2), 0);
    EXPECT_EQ(SQL_EnvironAttribSInt(SQL_ATTR_ODBC_VERSION), 2);
}

TEST_F(Frame, VersionAndOkay) {
    EXPECT_EQ(OdelixVersion(), -116);
    // SQL_SUCCESS and SQL_SUCCESS_WITH_INFO count as okay. SQL_NO_DATA, 100, doesn't, so a fetch
    // loop can end on SQL_Okay alone.
    for (int32_t code : {0, 1}) EXPECT_EQ(SQL_Okay(code), -1);
    for (int32_t code : {100, 99, 2, -1, -2, ODX_BAD_PARAMETER}) EXPECT_EQ(SQL_Okay(code), 0);
}

}  // namespace
