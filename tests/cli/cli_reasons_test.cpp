// SPDX-License-Identifier: Apache-2.0
// A command that fails says the true reason: the database's own words when it could not be
// read, "does not hold a Tavolin token database" only when its tables are missing, and no JSON
// document for a run that never scored.
#include <gtest/gtest.h>
#include <odelix.h>

#include <cstdlib>
#include <string>

#include "cli/cli_project.h"

namespace {

using clitest::CliProject;
using clitest::CliResult;
using clitest::Has;
using clitest::RunCli;

TEST_F(CliProject, TheOpeningCheckTellsTheDatabasesOwnReason) {
    NewAndTrain();
    const std::string db = dir_ + "essays.db";
    const std::string good = testsupport::ReadFile(db);
    // The first page (the schema) kept, every page after it damaged.
    const std::string damaged = good.substr(0, 4096) + std::string(good.size() - 4096, '\x5a');
    const std::string other = dir_ + "other.db";
    ASSERT_EQ(std::system(("sqlite3 '" + other + "' 'CREATE TABLE notes (t TEXT)'").c_str()), 0);
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"damaged pages", damaged, "' cannot be read: [SQLite]database disk image is malformed"},
        {"another database", testsupport::ReadFile(other),
         "' does not hold a Tavolin token database"},
    };
    for (const auto& c : cases) {
        testsupport::WriteFile(db, c.bytes);
        const CliResult stats = RunCli({"stats", project_});
        EXPECT_EQ(stats.status, 1) << c.what;
        EXPECT_TRUE(Has(stats.err, c.says)) << c.what << ": " << stats.err;
        const CliResult json = RunCli({"score", project_, "trial", "--json"});
        EXPECT_EQ(json.status, 1) << c.what;
        EXPECT_EQ(json.out, "") << c.what;
    }
    testsupport::WriteFile(db, good);
    EXPECT_EQ(RunCli({"stats", project_}).status, 0);
}

}  // namespace
