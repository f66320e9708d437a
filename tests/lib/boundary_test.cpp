// SPDX-License-Identifier: Apache-2.0
// The library's C boundary holds whatever comes across it: buffer options too large to
// allocate are refused, memory running out inside an export is a failed call with an error
// record, the error stack is capped before initialisation, and catalog filters too long for
// the driver's 16-bit lengths are refused instead of wrapped.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "data_fixture.h"
#include "frame_fixture.h"

namespace {

using Boundary = FrameTest;

TEST_F(Boundary, BufferOptionsPastWhatCanBeAllocatedAreRefused) {
    ASSERT_EQ(SQL_Init(), 0);
    for (int32_t option : {33, 34, 35, 36, 37, 38, 39, 40, 60}) {
        SCOPED_TRACE(option);
        const int32_t before = SQL_OptionSInt(option);
        EXPECT_EQ(SQL_SetOptionSInt(option, 2000000000), ODX_BAD_PARAMETER);
        EXPECT_EQ(SQL_SetOptionStr(option, "67108865"), ODX_BAD_PARAMETER);
        EXPECT_EQ(SQL_OptionSInt(option), before);
        EXPECT_EQ(SQL_SetOptionSInt(option, 64 << 20), 0);
    }
}

TEST_F(Boundary, ErrorStackIsCappedBeforeInitialisation) {
    for (int i = 0; i < 1000; ++i) SQL_UseDB(1);
    EXPECT_EQ(SQL_ErrorCount(), 64);
}

// A child process with little address space left: the export's own allocation fails.
TEST_F(Boundary, MemoryRunningOutInsideAnExportIsAFailedCall) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own allocator needs the address space the limit takes";
#endif
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SQL_Init();
        std::string text(64 << 20, 'a');
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (96 << 20);
        const rlimit limit{room, room};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        // The text widens to four bytes a character inside: 256 MB that are not there.
        const std::string out = SQL_IString(std::move(text));
        const bool failed = out.empty() && SQL_ErrorNumber() == ODX_CANT_BE_DONE &&
                            SQL_ErrorFuncName() == "SQL_IString";
        _exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

class BoundaryOnData : public DataTest {};

TEST_F(BoundaryOnData, CatalogFilterPastSixteenBitsIsRefused) {
    OpenDriver(Driver::Sqlite);
    Exec("CREATE TABLE t (a INTEGER)");
    Exec("CREATE TABLE u (a INTEGER)");
    SQL_CloseStatement(1, 1);
    // 65,537 bytes would wrap to a length of 1, the filter "t".
    SQL_SetOptionStr(-5, std::string(65537, 't'));
    SQL_ErrorClearAll();
    EXPECT_EQ(SQL_TableCount(1), 0);
    EXPECT_EQ(SQL_ErrorNumber(), ODX_BAD_PARAMETER);
}

}  // namespace
