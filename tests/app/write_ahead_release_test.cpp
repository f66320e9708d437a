// SPDX-License-Identifier: Apache-2.0
// Runs that write an SQLite project give its write-ahead file back when they end, while the
// database stays open: the file's pages are in the database and the file is cut to nothing.
#include <filesystem>
#include <string>

#include "commands/maintenance.h"
#include "project/compaction.h"
#include "store_fixture.h"
#include "training/training_run.h"
#include "training/untrain_files.h"

using namespace tav;

namespace {

class WriteAheadRelease : public StoreTest {
  protected:
    std::uintmax_t WalSize() {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(dir_ + "essays.db-wal", ec);
        return ec ? 0 : size;
    }
    void Train() {
        for (int i = 0; i < 40; ++i) {
            Essay(1, "a" + std::to_string(i), "apple banana cherry melon " + std::to_string(i));
            Essay(2, "b" + std::to_string(i), "hammer wrench drill saw " + std::to_string(i));
        }
        ASSERT_TRUE(TrainKind(1));
    }
};

TEST_F(WriteAheadRelease, EachWritingRunEndsWithAnEmptyWriteAheadFile) {
    Train();
    EXPECT_EQ(WalSize(), 0u);
    ASSERT_TRUE(UntrainFiles({"  " + gProject.path2train[1] + "a0"}));
    EXPECT_EQ(WalSize(), 0u);
    PurgeInfrequentTokens(1);
    EXPECT_EQ(WalSize(), 0u);
    ASSERT_TRUE(EraseDatabase());
    EXPECT_EQ(WalSize(), 0u);
}

// VACUUM in WAL mode writes the rebuilt database into the write-ahead file; compaction ends
// with the checkpoint, so the database file itself shrinks.
TEST_F(WriteAheadRelease, CompactionShrinksTheDatabaseFile) {
    Train();
    ASSERT_TRUE(EraseDatabase());
    const auto before = std::filesystem::file_size(dir_ + "essays.db");
    ASSERT_TRUE(CompactDatabase());
    EXPECT_EQ(WalSize(), 0u);
    EXPECT_LT(std::filesystem::file_size(dir_ + "essays.db"), before);
}

}  // namespace
