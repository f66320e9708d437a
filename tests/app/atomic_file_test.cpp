// SPDX-License-Identifier: Apache-2.0
// The atomic file writer and the writers built on it: a failure at any step leaves the old file
// byte for byte and no stray file beside it.
#include "ui/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "project/project_file.h"
#include "project/project_info.h"
#include "scoring/scoring_log.h"
#include "support/odbc_env.h"
#include "ui/headless_window_system.h"

using namespace tav;

namespace {

// The process may write files of at most `bytes` while it lives; a longer write fails with
// EFBIG, as on a full disk, for root too (a read-only folder would not stop root).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // The default action of SIGXFSZ ends the process. It must be ignored before the limit
        // drops, so that an oversized write returns EFBIG instead.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // Restored last, once the old limit is back, so no write can meet the low limit with the
        // signal active.
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Each test gets its own folder. Names are appended to dir directly, so it must end with a slash.
class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = testsupport::MakeTempDir("tavolin-atomic-"); }
    void TearDown() override { testsupport::RemoveTree(dir); }
    // Lists everything in the folder, hidden files included, so a leftover temporary file shows
    // whatever its name. Sorting is needed because directory order is unspecified.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir;
};

TEST_F(AtomicFileTest, ReplacesTheFileKeepingItsPermissionsAndFollowingALink) {
    testsupport::WriteFile(dir + "real.txt", "old");
    ::chmod((dir + "real.txt").c_str(), 0640);
    std::filesystem::create_symlink(dir + "real.txt", dir + "link.txt");

    // The explicit length carries the zero byte: 3 + 1 + 5 = 9. Built from the literal alone, the
    // string would end after "new".
    ASSERT_TRUE(ReplaceFile(dir + "link.txt", std::string("new\0bytes", 9)));

    EXPECT_EQ(testsupport::ReadFile(dir + "real.txt"), std::string("new\0bytes", 9));
    // Renaming over the link itself would have turned it into a regular file and left real.txt
    // with the old bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "link.txt"));
    struct stat st {};
    ::stat((dir + "real.txt").c_str(), &st);
    // The mask removes the file type bits, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNothingBesideIt) {
    const std::string path = dir + "report.csv";
    const std::string old = "the old report\r\n";
    const std::string big(256 * 1024, 'x');  // more than one buffered block
    struct Case {
        const char* what;
        std::vector<std::string> writes;
    };
    // Both cases pass the 65536-byte limit, in different ways: one write of 262144 bytes, and
    // 20000 rows of 16 bytes, 320000 in all, where early rows still succeed.
    const std::vector<Case> cases = {
        {"one write larger than the limit", {big}},
        {"many small rows passing the limit",
         std::vector<std::string>(20000, "a row of a log\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(path, old);
        {
            // Declared before the writer, so it outlives it: the writer's cleanup also runs under
            // the limit. The limit is lifted at the end of the block, before the next case writes
            // its old file.
            const FileSizeLimit limit(64 * 1024);
            AtomicFile file(path);
            // Results of single writes are ignored on purpose: an earlier failure must still make
            // Commit fail and keep its error code.
            for (const std::string& w : c.writes) file.Write(w);
            EXPECT_FALSE(file.Commit());
            EXPECT_EQ(file.Error(), EFBIG);
        }
        EXPECT_EQ(testsupport::ReadFile(path), old);
        EXPECT_EQ(Names(), std::vector<std::string>{"report.csv"});
    }
}

TEST_F(AtomicFileTest, AFileNeverCommittedLeavesTheOldOne) {
    testsupport::WriteFile(dir + "rows.bin", "old");
    {
        // Leaving the block without Commit must discard the new content, even though the write
        // itself succeeded.
        AtomicFile file(dir + "rows.bin");
        EXPECT_TRUE(file.Write("half of the new"));
    }
    EXPECT_EQ(testsupport::ReadFile(dir + "rows.bin"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"rows.bin"});

    int error = 0;
    EXPECT_FALSE(ReplaceFile(dir + "no such folder/rows.bin", "new", &error));
    EXPECT_EQ(error, ENOENT);
}

TEST_F(AtomicFileTest, TheProjectFileAndTheScoringLogSurviveAFailedWrite) {
    HeadlessWindowSystem ws;
    // The headless window system collects message boxes, so the error shown for the failed project
    // write can be checked below.
    SetWindowSystem(&ws);
    ProjectInfo p;
    ResetGroups(p, 2);
    p.dbprogram = "SQLITE";
    p.sname = "essays";
    p.path2root = dir;
    ASSERT_TRUE(WriteProjectFile(p));
    const std::string project = testsupport::ReadFile(dir + "essays.tvl");
    testsupport::WriteFile(dir + "essays.csv", "the last run's log\r\n");

    // Makes the project text at least 131072 bytes long, far over the 16384 allowed below.
    p.path2new = dir + std::string(128 * 1024, 'n') + "/";
    {
        const FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(WriteProjectFile(p));
        ScoringLogFile log(dir + "essays.csv");
        // Appends until the log reports failure. Each row is 1002 bytes, so 17 rows (17034 bytes)
        // exceed the limit, though buffering may delay the report.
        while (log.Append(std::string(1000, 'r') + "\r\n")) {
        }
        EXPECT_FALSE(log.Finish());
    }
    SetWindowSystem(nullptr);

    EXPECT_EQ(testsupport::ReadFile(dir + "essays.tvl"), project);
    EXPECT_EQ(testsupport::ReadFile(dir + "essays.csv"), "the last run's log\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"essays.csv", "essays.tvl"}));
    // Exactly one box: the project writer reports its failure to the user, while the log writer
    // reports only through its return values.
    ASSERT_EQ(ws.Boxes().size(), 1u);
    EXPECT_EQ(ws.Boxes()[0].text,
              "The project file " + dir + "essays.tvl could not be written:\r\nFile too large");
}

}  // namespace
