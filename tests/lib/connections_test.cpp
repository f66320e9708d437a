// SPDX-License-Identifier: Apache-2.0
// Connections: opening in two steps, reopening, data-source files, the connection-string
// advisory, closing, connection attributes and transactions.
#include <unistd.h>

#include "data_fixture.h"

namespace {

using Connections = DataTest;

// The chosen file and the folder and name the dialog was shown with.
std::string gDialogFolder, gDialogName, gDialogAnswer;
// Plays the file dialog for the library. fileName works both ways: it brings in the suggested name
// and takes back the chosen path, so the name is recorded before it is overwritten. An empty
// gDialogAnswer means the user cancelled and returns 2; otherwise the result is 1.
int32_t PickFile(const char*, const char* folder, const char*, const char*, char* fileName,
                 int32_t fileNameSize, int32_t*, int32_t) {
    gDialogFolder = folder;
    gDialogName = fileName;
    if (gDialogAnswer.empty()) return 2;
    snprintf(fileName, static_cast<size_t>(fileNameSize), "%s", gDialogAnswer.c_str());
    return 1;
}

// Both settings are tried on an open database 1. The table survives the reopening because the
// connection string names the same file in the case's folder.
TEST_F(Connections, ReopeningFollowsOption11) {
    OpenDriver(Driver::Sqlite);
    Exec("CREATE TABLE t (n INTEGER)");
    int32_t prompt = 0;
    // Option 11 on: the open database is closed and opened again.
    EXPECT_EQ(SQL_OpenDatabase(1, SqliteConnect(), prompt), 0);
    EXPECT_EQ(SQL_DatabaseIsOpen(1), -1);
    SQL_SetOptionSInt(11, 0);
    // With option 11 off the second open is refused, and the record names SQL_OpenDatabase1. The
    // cancelled dialog and the length advisory further down are reported under SQL_OpenDatabase2.
    EXPECT_EQ(SQL_OpenDatabase(1, SqliteConnect(), prompt), ODX_DB_NOT_CLOSED);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_OpenDatabase1");
    // The first connection is left alone.
    Exec("SELECT n FROM t");
    // The one record is the refused open; the SELECT on the surviving connection added none.
    EXPECT_EQ(SQL_ErrorCount(), 1);
}

TEST_F(Connections, FailedConnectLeavesOnlyTheDriverRecords) {
    int32_t prompt = 0;
    int32_t r = SQL_OpenDatabase(1, "DRIVER=NoSuchDriver;", prompt);
    EXPECT_EQ(r, SQL_ERROR);
    EXPECT_EQ(SQL_DatabaseIsOpen(1), 0);
    // Without at least one record the loop below would check nothing and still pass.
    ASSERT_GE(SQL_ErrorCount(), 1);
    while (SQL_ErrorCount() > 0) {
        EXPECT_EQ(SQL_ErrorFuncName(), "ODBC");
        EXPECT_EQ(SQL_ErrorNumber(), SQL_ERROR);
        SQL_ErrorClearOne();
    }
}

TEST_F(Connections, DsnTextWithPromptZeroGoesToTheDriverUnchanged) {
    // No dialog and no "FILEDSN=" in front: the driver manager sees a plain (bad) text.
    gDialogFolder = "unset";
    SQL_SetDialogHandlers(nullptr, PickFile);
    int32_t prompt = 0;
    EXPECT_EQ(SQL_OpenDatabase(1, "nothing.DSN", prompt), SQL_ERROR);
    // The handlers belong to the library, which is initialised once per process, and SetUp does
    // not reset them. Left in place, PickFile would still be installed for later cases.
    SQL_SetDialogHandlers(nullptr, nullptr);
    EXPECT_EQ(gDialogFolder, "unset");
    EXPECT_EQ(SQL_DatabaseIsOpen(1), 0);
    EXPECT_EQ(SQL_ErrorFuncName(), "ODBC");
}

TEST_F(Connections, DsnFileIsOpenedThroughFiledsn) {
    const std::string file = Path("data.dsn");
    testsupport::WriteFile(file, "[ODBC]\nDRIVER=SQLite3\nDatabase=" + Path("t.db") + "\n");
    // The prompt value is 1 here. With 0, as in the case above, a text ending in .DSN goes to the
    // driver manager as it stands.
    int32_t prompt = 1;
    ASSERT_EQ(SQL_OpenDatabase(1, file, prompt), 0) << Errors();
    EXPECT_EQ(SQL_DatabaseInfoStr(1, -3), "");  // no dialog was needed
    EXPECT_NE(SQL_DatabaseInfoStr(1, -1).find("t.db"), std::string::npos)
        << SQL_DatabaseInfoStr(1, -1);
}

TEST_F(Connections, DsnPatternShowsTheDialogInItsFolder) {
    // The driver manager reads data-source files by their lower-case ".dsn" name.
    const std::string file = Path("chosen.dsn");
    testsupport::WriteFile(file, "[ODBC]\nDRIVER=SQLite3\nDatabase=" + Path("t.db") + "\n");
    SQL_SetDialogHandlers(nullptr, PickFile);
    int32_t prompt = 1;

    // PickFile answers 2, which shows up as ODX_USER_CANCEL and again in SQL_MsgBoxButton. The
    // pattern reaches the dialog split in two: the folder with its trailing slash, and "*.DSN" as
    // the name.
    gDialogAnswer = "";  // cancelled
    EXPECT_EQ(SQL_OpenDatabase(1, dir_ + "*.DSN", prompt), ODX_USER_CANCEL);
    EXPECT_EQ(gDialogFolder, dir_);
    EXPECT_EQ(gDialogName, "*.DSN");
    EXPECT_EQ(SQL_MsgBoxButton(), 2);
    EXPECT_EQ(SQL_DatabaseIsOpen(1), 0);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_OpenDatabase2");
    SQL_ErrorClearAll();

    gDialogAnswer = file;
    EXPECT_EQ(SQL_OpenDatabase(1, dir_ + "*.DSN", prompt), 0) << Errors();
    // Type -3 reports the file picked in the dialog; it stayed empty above, where the file was
    // named directly.
    EXPECT_EQ(SQL_DatabaseInfoStr(1, -3), file);
    SQL_SetDialogHandlers(nullptr, nullptr);
}

TEST_F(Connections, ConnectionStringAtTheLimitIsSentWithAnAdvisory) {
    std::string connect = SqliteConnect() + "Pad=";
    // Fills up to exactly 1024 characters, with one kept for the closing semicolon: a text of 60
    // so far gets 963 x and ";".
    connect += std::string(1024 - connect.size() - 1, 'x') + ";";
    ASSERT_EQ(connect.size(), 1024u);
    int32_t prompt = 0;
    // An advisory is not a failure: the call returns 0 and the database is open, yet one record is
    // left behind.
    EXPECT_EQ(SQL_OpenDatabase(1, connect, prompt), 0);
    EXPECT_EQ(SQL_ErrorCount(), 1);
    EXPECT_EQ(SQL_ErrorNumber(), ODX_ADVISORY);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_OpenDatabase2");
    EXPECT_EQ(SQL_DatabaseIsOpen(1), -1);
}

TEST_F(Connections, FetchScrollIsCheckedAtOpening) {
    const std::string trace = Path("trace.log");
    SQL_SetOptionStr(-19, trace);
    // The check runs while the database is being opened, so tracing has to be on before
    // OpenDriver.
    SQL_Trace(2);
    OpenDriver(Driver::Sqlite);
    SQL_Trace(0);
    EXPECT_EQ(SQL_OptionSInt(7), -1);
    EXPECT_EQ(SQL_FunctionAvailable(1, SQL_API_SQLFETCHSCROLL), -1);
    EXPECT_NE(testsupport::ReadFile(trace).find("FetchScroll OK"), std::string::npos);
    // An unknown function number also gives 0, the same as an unsupported function, so the error
    // number is checked too.
    EXPECT_EQ(SQL_FunctionAvailable(1, 999), 0);
    EXPECT_EQ(SQL_ErrorNumber(), ODX_BAD_PARAMETER);
}

TEST_F(Connections, TraceNeverShowsPasswords) {
    const std::string trace = Path("trace.log");
    SQL_SetOptionStr(-19, trace);
    SQL_Trace(2);
    int32_t prompt = 0;
    // The braces make the semicolon part of the password. Masking that stopped at the first
    // semicolon would leave "cret}" in the trace, which is what the first search looks for.
    EXPECT_EQ(SQL_OpenDatabase(1, SqliteConnect() + "UID=me;PWD={se;cret};Password=hush;", prompt),
              0);
    SQL_Trace(0);
    const std::string log = testsupport::ReadFile(trace);
    EXPECT_EQ(log.find("cret"), std::string::npos);
    EXPECT_EQ(log.find("hush"), std::string::npos);
    EXPECT_NE(log.find("UID=me;PWD=***;Password=***;"), std::string::npos) << log;
}

TEST_F(Connections, ClosingChecksItsNumber) {
    // -1 stands for all databases and succeeds even with none open, whereas naming a closed
    // database is an error.
    EXPECT_EQ(SQL_CloseDatabase(-1), 0);
    EXPECT_EQ(SQL_ErrorCount(), 0);
    EXPECT_EQ(SQL_CloseDatabase(1), ODX_DB_NOT_OPEN);
    EXPECT_EQ(SQL_CloseDatabase(3), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_DatabaseIsOpen(0), 0);
    // Two records come from the refused closes and one from asking about database 0.
    EXPECT_EQ(SQL_ErrorCount(), 3);
}

TEST_F(Connections, ShortFormsActOnTheCurrentDatabase) {
    // Changes the current database for the short forms that follow; SetUp puts it back to 1 for
    // the next case.
    ASSERT_EQ(SQL_UseDB(2), 0);
    SQL_SetOptionSInt(68, 0);
    ASSERT_EQ(SQL_OpenDB(SqliteConnect()), 0) << Errors();
    EXPECT_EQ(SQL_DatabaseIsOpen(2), -1);
    EXPECT_EQ(SQL_DBIsOpen(), -1);
    EXPECT_EQ(SQL_CloseDB(), 0);
    EXPECT_EQ(SQL_DatabaseIsOpen(2), 0);
}

TEST_F(Connections, OnlyThreeConnectionAttributesCanBeSet) {
    OpenDriver(Driver::Sqlite);
    EXPECT_EQ(SQL_SetDatabaseAttribUInt(1, SQL_ATTR_ACCESS_MODE, 1), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_SetDatabaseAttribUInt(2, SQL_ATTR_AUTOCOMMIT, 0), ODX_DB_NOT_OPEN);
    EXPECT_EQ(SQL_EndTransaction(2, 0), ODX_DB_NOT_OPEN);
    // SQL_COMMIT is 0 and SQL_ROLLBACK is 1, so 2 is neither.
    EXPECT_EQ(SQL_EndTransaction(1, 2), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_ErrorCount(), 4);
}

// Transactions on every driver: a rolled-back insert is gone, a committed one stays.
class Transactions : public DriverTest {};

TEST_P(Transactions, RollbackDropsAndCommitKeeps) {
    // The table is made while autocommit is still on. Created inside the transaction, it could
    // vanish with the rollback.
    MakeNumbers(0);
    ASSERT_EQ(SQL_DatabaseAttribUInt(1, SQL_ATTR_AUTOCOMMIT), 1u);
    ASSERT_EQ(SQL_SetDatabaseAttribUInt(1, SQL_ATTR_AUTOCOMMIT, 0), 0) << Errors();
    EXPECT_EQ(SQL_DatabaseAttribUInt(1, SQL_ATTR_AUTOCOMMIT), 0u);

    Exec("INSERT INTO t (n, v) VALUES (1, 'gone')");
    EXPECT_EQ(SQL_EndTransaction(1, SQL_ROLLBACK), 0) << Errors();
    Exec("INSERT INTO t (n, v) VALUES (2, 'kept')");
    // The short form ends the transaction of the current database, which SetUp set to 1.
    EXPECT_EQ(SQL_EndTran(SQL_COMMIT), 0) << Errors();

    ASSERT_EQ(SQL_SetDatabaseAttribUInt(1, SQL_ATTR_AUTOCOMMIT, 1), 0) << Errors();
    Exec("SELECT n, v FROM t");
    // Row 2 comes first and nothing follows it, so a single pass shows both that row 1 was dropped
    // and that row 2 was kept.
    ASSERT_EQ(SQL_FetchResult(1, 1, 0), 0);
    EXPECT_EQ(SQL_ResultColumnSInt(1, 1, 1), 2);
    EXPECT_EQ(SQL_FetchResult(1, 1, 0), SQL_NO_DATA);
}

TEST_P(Transactions, ClosingRollsBackAnOpenTransaction) {
    MakeNumbers(0);
    ASSERT_EQ(SQL_SetDatabaseAttribUInt(1, SQL_ATTR_AUTOCOMMIT, 0), 0) << Errors();
    Exec("INSERT INTO t (n, v) VALUES (1, 'never committed')");
    EXPECT_EQ(SQL_CloseDatabase(1), 0) << Errors();
    EXPECT_EQ(SQL_DatabaseIsOpen(1), 0);
    // A new connection sees only what was committed, so the empty result shows the insert was
    // rolled back, not just hidden.
    OpenDriver(GetParam());
    Exec("SELECT n FROM t");
    EXPECT_EQ(SQL_FetchResult(1, 1, 0), SQL_NO_DATA);
}

ODELIX_ALL_DRIVERS(Transactions);

// Option 61 sizes the driver's output buffer, whose length travels as a 16-bit count: every
// accepted value connects and brings back the completed connection string.
class ConnectionLimits : public DriverTest {};

TEST_P(ConnectionLimits, EveryAcceptedLimitConnects) {
    // The values sit on both sides of 32767, the largest signed 16-bit number; 32768 would turn
    // into -32768 if passed on unchecked.
    for (int32_t limit : {1024, 32766, 32767, 32768, 65535}) {
        ASSERT_EQ(SQL_SetOptionSInt(61, limit), 0);
        // Database 1 is still open from SetUp or the previous round. This relies on option 11
        // being on after the reset, which closes and reopens it.
        OpenDriver(GetParam());
        EXPECT_FALSE(SQL_DatabaseInfoStr(1, -1).empty()) << limit;
    }
}

ODELIX_ALL_DRIVERS(ConnectionLimits);

}  // namespace
