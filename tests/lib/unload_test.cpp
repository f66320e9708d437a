// SPDX-License-Identifier: Apache-2.0
// Unloading the library: the option 24 warnings, and the trace file and environment released
// at process end. Each case ends a child process and reads what it left behind.
#include <cstdlib>

#include "frame_fixture.h"

namespace {

using Unload = FrameTest;

TEST_F(Unload, WarnsAboutMissingShutdownAndUnreadErrors) {
    // The path is worked out in the parent, because the block below runs in a child process and no
    // variable set there comes back. Only the exit code, the error output and the trace file do.
    const std::string file = Path("trace.log");
    EXPECT_EXIT(
        {
            SQL_Init();
            SQL_SetOptionSInt(24, -1);
            StartTrace();
            SQL_UseDB(9);
            SQL_UseStmt(9);
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "Odelix: ERROR: My Program is ending, but SQL_Shutdown has not been performed!\n"
        "Odelix: PROGRAM IS ENDING WITH UNHANDLED ERRORS:\r\r\\[.*SQL_UseDB.*Bad Parameter "
        "Value\r\r\\[.*SQL_UseStmt.*Bad Parameter Value\n");
    // EXPECT_EXIT returns after the child has ended, so the file is complete here.
    auto lines = Lines(file);
    ASSERT_GE(lines.size(), 4u);
    const size_t n = lines.size();
    EXPECT_EQ(lines[n - 1], "Freeing Env Handle.  Done.");
    // The two messages are looked for anywhere in the file, since only the place of the last line
    // is fixed. The two errors are the numbers 9, refused once as database and once as statement.
    bool ending = false, unhandled = false;
    for (const std::string& line : lines) {
        ending |= line == "ERROR: ENDING WITHOUT SQL_SHUTDOWN";
        unhandled |= line == "2 UNHANDLED ERRORS";
    }
    EXPECT_TRUE(ending);
    EXPECT_TRUE(unhandled);
}

// Here too an error is left unread and SQL_Shutdown is missing, but option 24 is not set: "^$"
// demands empty error output. The environment is still freed and traced.
TEST_F(Unload, SilentByDefault) {
    const std::string file = Path("trace.log");
    EXPECT_EXIT(
        {
            SQL_Init();
            StartTrace();
            SQL_UseDB(9);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
    auto lines = Lines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Freeing Env Handle.  Done.");
    for (const std::string& line : lines) EXPECT_EQ(line.find("UNHANDLED"), std::string::npos);
}

// Option 24 is on, yet nothing may be printed: SQL_Shutdown was called and there are no unread
// errors.
TEST_F(Unload, AfterShutdownNothingIsLeft) {
    const std::string file = Path("trace.log");
    EXPECT_EXIT(
        {
            SQL_Init();
            SQL_SetOptionSInt(24, -1);
            StartTrace();
            SQL_Shutdown();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
    // Tracing stopped at shutdown, so unloading adds no line.
    EXPECT_EQ(Lines(file).back(), "Shutdown Complete.  Freeing Environment Handle.  Done");
}

}  // namespace
