// SPDX-License-Identifier: Apache-2.0
// Trace log: start and stop lines, line format under options 20 and 21, modes, the trace file
// name and what it maps to, and the entry/exit lines of exports.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <regex>

#include "frame_fixture.h"

namespace {

using Trace = FrameTest;

// The start and stop lines carry the time stamp even when stamps are switched off for the other
// lines. "STOP TRACE" has one blank more after it, so that the dates line up.
const std::regex kStart(
    R"(\[\d{5}\.\d{3}\]  ------------------------------ START TRACE \d\d-\d\d-\d{4} @ \d\d:\d\d:\d\d)");
const std::regex kStop(
    R"(\[\d{5}\.\d{3}\]  ------------------------------ STOP TRACE  \d\d-\d\d-\d{4} @ \d\d:\d\d:\d\d)");

TEST_F(Trace, BareLinesWithoutStampsAndIndent) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string file = StartTrace();
    EXPECT_EQ(SQL_UseDB(1), 0);
    EXPECT_EQ(SQL_TraceStr("   leading blanks go"), 0);
    EXPECT_EQ(SQL_TraceSInt(-12), 0);
    EXPECT_EQ(SQL_Trace(0), 0);
    auto lines = Lines(file);
    // Start line, three lines of SQL_UseDB, the two texts and the stop line. SQL_TraceStr and
    // SQL_TraceSInt write only what they are given, without entry and exit lines, and so does the
    // closing SQL_Trace.
    ASSERT_EQ(lines.size(), 7u) << testing::PrintToString(lines);
    EXPECT_TRUE(std::regex_match(lines[0], kStart)) << lines[0];
    EXPECT_EQ(lines[1], ">SQL_UseDB DB 1");
    EXPECT_EQ(lines[2], "DB 1 is now IN USE");
    EXPECT_EQ(lines[3], "<0");
    EXPECT_EQ(lines[4], "leading blanks go");
    EXPECT_EQ(lines[5], "-12");
    EXPECT_TRUE(std::regex_match(lines[6], kStop)) << lines[6];
}

TEST_F(Trace, StampsAndIndentByDepth) {
    ASSERT_EQ(SQL_Init(), 0);
    // The arguments are the mode, the stamps and the indent; the two switches are off in most
    // other tests, so that whole lines can be compared.
    std::string file = StartTrace(2, true, true);
    SQL_SetOptionSInt(-5, 3);  // nests SQL_SetOptionStr
    SQL_Trace(0);
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 6u) << testing::PrintToString(lines);
    const std::string stamp = R"(\[\d{5}\.\d{3}\] )";
    // Each open call adds one " |   " after the stamp. The exit line has the depth of its own
    // entry, so the last "<0" is back at the margin.
    const std::string expected[] = {
        stamp + R"(>SQL_SetOptionSInt Option -5, Value 3)",
        stamp + R"( \|   >SQL_SetOptionStr Option -5, "3")",
        stamp + R"( \|   <0)",
        stamp + R"(<0)",
    };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(std::regex_match(lines[i + 1], std::regex(expected[i])))
            << "'" << lines[i + 1] << "'";
}

TEST_F(Trace, ModeOneStopsAfterTheTopLevelCall) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string file = StartTrace(1);
    SQL_UseDBStmt(1, 1);
    SQL_UseDB(2);
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 10u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[1], ">SQL_UseDBStmt DB 1, Stmt 1");
    EXPECT_EQ(lines[8], "<0");
    EXPECT_TRUE(std::regex_match(lines[9], kStop)) << lines[9];
    // Tracing is off again, so the file name may change.
    EXPECT_EQ(SQL_SetOptionStr(-19, Path("other.log")), 0);
}

TEST_F(Trace, ModeOneAroundOneStatement) {
    ASSERT_EQ(SQL_Init(), 0);
    int32_t prompt = 0;
    // The database must be open before the trace starts: in mode 1 the opening would itself be the
    // one call traced, and nothing would be left for SQL_Statement.
    ASSERT_TRUE(
        SQL_Okay(SQL_OpenDatabase(1, testsupport::OdbcEnv::SqliteConnect(Path("m.db")), prompt)));
    std::string file = StartTrace(1);
    EXPECT_EQ(SQL_Statement(1, 1, 3, "SELECT 1"), 0);
    auto lines = Lines(file);
    // The number of lines between entry and exit is left open, so the exit and the stop line are
    // looked up from the end.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], ">SQL_Statement DB 1, Stmt 1, Action 3, SELECT 1");
    EXPECT_EQ(lines[lines.size() - 2], "<0");
    EXPECT_TRUE(std::regex_match(lines.back(), kStop)) << lines.back();
    EXPECT_EQ(SQL_SetOptionStr(-19, Path("other.log")), 0);  // tracing is off again
    SQL_Shutdown();
}

// Each export's own entry and exit lines; a short form writes only those of its full export.
TEST_F(Trace, EntryAndExitLines) {
    ASSERT_EQ(SQL_Init(), 0);
    struct Case {
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    // Exit lines show the result after "<". A text result has a second "<" behind it, so an empty
    // one reads "<<". SQL_NewDBNumber is a short form, and the name that appears is that of
    // SQL_NewDatabaseNumber.
    const Case cases[] = {
        {[] { OdelixVersion(); }, {">OdelixVersion", "<-116"}},
        {[] { SQL_MsgBoxButton(); }, {">SQL_MsgBoxButton", "<-1"}},
        {[] { SQL_OptionSInt(48); }, {">SQL_OptionSInt Option 48", "<64"}},
        {[] { SQL_OptionStr(-12); }, {">SQL_OptionStr Option -12", "<True<"}},
        {[] { SQL_CurrentStmt(); }, {">SQL_CurrentStmt", "<1"}},
        {[] { SQL_NewDBNumber(); }, {">SQL_NewDatabaseNumber", "<1"}},
        {[] { SQL_ErrorClearAll(); }, {">SQL_ErrorClearAll", "<0"}},
        {[] { SQL_ErrorIgnore(2, 1, "S1000"); }, {">SQL_ErrorIgnore DB 2, Stmt 1, S1000", "<<"}},
        {[] { SQL_SetEnvironAttribSInt(SQL_ATTR_ODBC_VERSION, 3); },
         {">SQL_SetEnvironAttribSInt, Attrib 200, Value 3", "<0"}},
        // Exports that write no lines of their own.
        {[] {
             SQL_ErrorCount();
             SQL_ErrorStr(1, -1);
             SQL_Okay(0);
             SQL_Text("x");
             SQL_IString("x");
             SQL_hParentWindow();
         },
         {}},
    };
    for (const Case& c : cases) {
        std::string file = StartTrace();
        c.call();
        SQL_Trace(0);
        auto lines = Lines(file);
        // At least a start and a stop line are needed before both are cut off below; with fewer
        // lines the range would be invalid.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), c.lines);
        // Set while nothing is traced, so the call leaves no line. From the next start on the file
        // is replaced, and a case does not see the lines of the one before.
        SQL_SetOptionSInt(22, 0);  // a fresh file for each case
    }
}

// The default file lies in a shared folder: what another user could plant there is refused.
TEST_F(Trace, PlantedFilesAreRefused) {
    ASSERT_EQ(SQL_Init(), 0);
    // Reached only through the link: if the trace followed it, "kept" would be gone or have lines
    // after it.
    const std::string target = Path("target.txt");
    testsupport::WriteFile(target, "kept");
    ASSERT_EQ(symlink(target.c_str(), Path("link.log").c_str()), 0);
    // Opening a pipe for writing normally waits for a reader. There is none here, so a trace that
    // simply opened it would hang the test.
    ASSERT_EQ(mkfifo(Path("fifo.log").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(Path("dir.log").c_str(), 0700), 0);
    for (const char* name : {"link.log", "fifo.log", "dir.log"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(SQL_SetOptionStr(-19, Path(name)), 0);
        // The refusal is silent: the result is 0 and no error is recorded. What shows it is that
        // the file name can still be changed, which is not allowed during a trace.
        EXPECT_EQ(SQL_Trace(2), 0);
        SQL_TraceStr("secret");
        // Still not tracing, so the name may change.
        EXPECT_EQ(SQL_SetOptionStr(-19, Path("x.log")), 0);
    }
    EXPECT_EQ(testsupport::ReadFile(target), "kept");
    EXPECT_EQ(SQL_ErrorCount(), 0);
}

TEST_F(Trace, RefusedModeAndLockedFileName) {
    ASSERT_EQ(SQL_Init(), 0);
    // The modes used in these tests are 0, 1, 2 and 9999; 3 is refused and starts nothing.
    EXPECT_EQ(SQL_Trace(3), ODX_BAD_PARAMETER);
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_Trace");
    EXPECT_EQ(SQL_ErrorText(), "[Corvanta][Odelix] Bad Parameter Value");
    StartTrace();
    // While a trace runs its file name is locked: the call fails and the old name stays. Together
    // with the refused mode this makes two errors.
    EXPECT_EQ(SQL_SetOptionStr(-19, Path("other.log")), ODX_CANT_BE_DONE);
    EXPECT_EQ(SQL_ErrorCount(), 2);
    EXPECT_EQ(SQL_OptionStr(-19), Path("trace.log"));
}

TEST_F(Trace, ControlCharactersShownAsCodes) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string file = StartTrace();
    SQL_TraceStr("a\rb\x7f");
    SQL_SetOptionSInt(25, 127);
    SQL_SetOptionSInt(26, 100);
    SQL_TraceStr("a\rb");  // an inverted range shows the text as it is
    SQL_Trace(0);
    auto lines = Lines(file);
    EXPECT_EQ(lines[1], "a[ CHR$(13) ]b[ CHR$(127) ]");
    EXPECT_EQ(lines[6], "a\rb");
    // SQL_Text records a bad parameter for an inverted range, as the test InvertedRangeIsRefused
    // shows. The trace must not: it would add errors to a program merely because it is being
    // traced.
    EXPECT_EQ(SQL_ErrorCount(), 0);
}

TEST_F(Trace, PasswordsAreMasked) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string file = StartTrace();
    // Only the value is replaced; the key and the settings around it stay readable. Keys match in
    // upper and lower case.
    SQL_TraceStr("Input Connection String: \"DSN=x;UID=me;PWD=secret;Port=1\"");
    SQL_TraceStr("password={a;b}}c};pwd=2");
    // The key must match as a whole: SPWD merely ends in PWD, so its value stays.
    SQL_TraceStr("SPWD=not a key");
    SQL_Trace(0);
    auto lines = Lines(file);
    EXPECT_EQ(lines[1], "Input Connection String: \"DSN=x;UID=me;PWD=***;Port=1\"");
    EXPECT_EQ(lines[2], "password=***}c};pwd=***");
    EXPECT_EQ(lines[3], "SPWD=not a key");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Trace, AppendOrReplace) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string file = StartTrace();
    SQL_TraceStr("first");
    SQL_Trace(0);
    // Each run writes three lines, so the appended file has six.
    StartTrace();  // option 22 on: appended
    SQL_TraceStr("second");
    SQL_Trace(0);
    EXPECT_EQ(Lines(file).size(), 6u);
    // With option 22 off the next start empties the file, and only the three lines of the last run
    // remain.
    SQL_SetOptionSInt(22, 0);
    StartTrace();
    SQL_TraceStr("third");
    SQL_Trace(0);
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[1], "third");
}

TEST_F(Trace, DetailedModeAddsReturnCodes) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string file = StartTrace(2);
    SQL_EnvironAttribSInt(SQL_ATTR_ODBC_VERSION);
    // Changes the mode of a running trace. The first call, in mode 2, has just an entry and an
    // exit line; the second, in mode 9999, has the ODBC return code between them. Start and stop
    // line included, that makes seven.
    SQL_Trace(9999);  // no second START line
    SQL_EnvironAttribSInt(SQL_ATTR_ODBC_VERSION);
    SQL_Trace(0);
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 7u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[1], ">SQL_EnvironAttribSInt, Attrib 200");
    EXPECT_EQ(lines[2], "<3");
    EXPECT_EQ(lines[4], "GetEnvAttr r0");
}

TEST_F(Trace, ErrorsOpenATraceLevel) {
    ASSERT_EQ(SQL_Init(), 0);
    // Room for a single error, so that the second "kept" error overflows the list.
    SQL_SetOptionSInt(48, 1);
    std::string file = StartTrace(2, false, true);
    SQL_ErrorIgnore(1, -1, "01004");
    SQL_ErrorSimulate(1, 2, 3, "F", 1, "01004", 0, "ignored");
    SQL_ErrorSimulate(1, 2, 3, "F", 1, "HY000", 0, "kept");
    SQL_ErrorSimulate(1, 2, 3, "F", 1, "HY000", 0, "kept");
    SQL_Trace(0);
    auto lines = Lines(file);
    ASSERT_GE(lines.size(), 12u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[3], "ERROR WITH SQLState 01004 IGNORED,  DB 1, Stmt 2");
    EXPECT_EQ(lines[4], ">ERROR 1, kept, DB 1, Stmt 2, Col 3, State: HY000, Thread 0");
    EXPECT_EQ(lines[5], "<1");
    EXPECT_EQ(lines[7], " |   Max Errors Reached.  Auto-clearing one error...");
}

// Tracing switched on inside a call (here by a message-box handler) meets that call's exit
// without its entry: the depth goes below 0, shows once and starts again from 0.
TEST_F(Trace, UnbalancedDepthShowsOnce) {
    ASSERT_EQ(SQL_Init(), 0);
    const std::string file = Path("trace.log");
    // The options are set by hand because StartTrace would start the trace at once, and here it
    // must start inside the message box.
    SQL_SetOptionStr(-19, file);
    SQL_SetOptionSInt(20, 0);
    SQL_SetOptionSInt(21, -1);
    // SQL_Trace returns 0 when it succeeds, so the handler answers 1, and that is what SQL_MsgBox
    // returns and writes on its exit line.
    SQL_SetDialogHandlers(
        [](const char*, const char*, int32_t, int32_t) { return SQL_Trace(2) + 1; }, nullptr);
    EXPECT_EQ(SQL_MsgBox("x", 0), 1);
    SQL_SetDialogHandlers(nullptr, nullptr);
    // A complete call after the unbalanced one shows that the depth has recovered: its two lines
    // carry neither mark nor indent.
    SQL_CurrentDB();
    SQL_Trace(0);
    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[1], "* TRACE LEVEL ERROR *<1");
    EXPECT_EQ(lines[2], ">SQL_CurrentDB");
    EXPECT_EQ(lines[3], "<1");
}

TEST_F(Trace, NothingWithoutEnvironmentOrFile) {
    EXPECT_EQ(SQL_Trace(2), 0);  // before initialisation: nothing to do
    ASSERT_EQ(SQL_Init(), 0);
    // The name is accepted although its folder is missing, since it is used only when a trace
    // starts. The start then fails silently, with result 0 and no error.
    ASSERT_EQ(SQL_SetOptionStr(-19, Path("missing/folder/trace.log")), 0);
    EXPECT_EQ(SQL_Trace(2), 0);
    EXPECT_EQ(SQL_SetOptionStr(-19, Path("x.log")), 0);  // still not tracing
    EXPECT_EQ(SQL_ErrorCount(), 0);
}

TEST_F(Trace, DefaultNameLandsInTheTemporaryFolder) {
    setenv("TMPDIR", dir_.c_str(), 1);
    ASSERT_EQ(SQL_Init(), 0);
    // The option returns the name as it was set, not the path it maps to. A leading backslash maps
    // to the temporary folder, here the test's own through TMPDIR.
    EXPECT_EQ(SQL_OptionStr(-19), "\\ODELIX.LOG");
    SQL_Trace(2);
    SQL_Trace(0);
    EXPECT_EQ(Lines(Path("ODELIX.LOG")).size(), 2u);
    // The drive letter is dropped, the backslashes become slashes and the rest is placed below the
    // temporary folder, giving LOGS/RUN.LOG there.
    SQL_SetOptionStr(-19, "C:\\LOGS\\RUN.LOG");
    testsupport::MakeTempDir("unused-");  // TMPDIR must stay usable
    std::string logs = Path("LOGS");
    // The folder has to exist before the trace starts; with a missing one no trace would start, as
    // NothingWithoutEnvironmentOrFile shows.
    ASSERT_EQ(system(("mkdir -p '" + logs + "'").c_str()), 0);
    SQL_Trace(2);
    SQL_Trace(0);
    EXPECT_EQ(Lines(logs + "/RUN.LOG").size(), 2u);
}

TEST_F(Trace, ShutdownStopsWithoutStopLine) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string file = StartTrace();
    EXPECT_EQ(SQL_Shutdown(), 0);
    auto lines = Lines(file);
    // The last of the seven lines is the shutdown's own message where other traces have a stop
    // line. The library is no longer initialised after it, so the later calls succeed but add
    // nothing to the file.
    ASSERT_EQ(lines.size(), 7u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[1], ">SQL_Shutdown");
    EXPECT_EQ(lines[6], "Shutdown Complete.  Freeing Environment Handle.  Done");
    EXPECT_EQ(SQL_Trace(2), 0);
    SQL_TraceStr("after");
    EXPECT_EQ(Lines(file).size(), 7u);
}

}  // namespace
