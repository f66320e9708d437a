// SPDX-License-Identifier: Apache-2.0
// Users of one server project with the rights of their role (the owner, trainer and SELECT-only
// rater that scripts/servers.sh makes): a second user joins without a copy of the project file,
// the trainer trains, the rater's training is refused with the database's own message while its
// scores, explanations and top tokens equal the owner's; a refused password, a creation that
// fails half-way and maintenance the engine skipped are told as they are. Without the role
// connections of scripts/test-servers.sh the cases skip.
#include <gtest/gtest.h>
#include <odelix.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>

#include "cli/cli_runner.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"

namespace {

using clitest::CliResult;
using clitest::RunCli;
namespace fs = std::filesystem;

enum class Engine { Postgres, Mariadb };

struct EngineRoles {
    const char* label;
    const char* prefix;           // of the variables scripts/servers.sh exports
    const char* refusedTraining;  // the database's text when the rater writes
    const char* refusedPassword;  // the driver's text for a wrong password
};

const EngineRoles& Roles(Engine e) {
    static const EngineRoles roles[] = {
        {"Postgres", "ODELIX_PG", "permission denied", "password authentication failed"},
        {"Mariadb", "ODELIX_MARIADB", "command denied", "Access denied"},
    };
    return roles[static_cast<int>(e)];
}

const std::string kFixtures = TEST_FIXTURES_DIR "/cli/";
const char* const kTables[] = {"run1", "stem", "calib", "trainsize", "model", "probstamp"};

std::string Variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

class ServerRoles : public testsupport::IsolatedTest<testing::TestWithParam<Engine>> {
  protected:
    void SetUp() override {
        prefix_ = Roles(GetParam()).prefix;
        for (const char* role : {"OWNER", "TRAINER", "RATER"}) {
            if (Variable(prefix_ + "_" + role + "_CONNECT").empty()) {
                GTEST_SKIP() << prefix_ << "_" << role
                             << "_CONNECT is not set; scripts/test-servers.sh runs these cases "
                                "against a throw-away server";
            }
        }
        IsolatedTest::SetUp();
        fs::create_directories(dir_ + "corpus");
        for (const char* part : {"train", "trial"}) {
            fs::copy(kFixtures + part, dir_ + "corpus/" + part, fs::copy_options::recursive);
        }
        for (const char* role : {"owner", "trainer", "rater"}) Register(role, role);
        DropTables("owner");
    }
    void TearDown() override {
        if (!dir_.empty()) {
            DropTables("owner");
        }
        IsolatedTest::TearDown();
    }

    // The data source Dsn(name) for a role's connection, with `change` applied to it.
    std::string Register(const std::string& name, const std::string& role,
                         const std::function<std::string(std::string)>& change = nullptr) {
        std::string upper = role;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
        std::string connect = Variable(prefix_ + "_" + upper + "_CONNECT");
        if (change) connect = change(connect);
        Env().AddDsn(Dsn(name), connect);
        return Dsn(name);
    }

    static void WithDatabase(const std::string& dsn, const std::function<void()>& work) {
        static const bool initialised = (SQL_Init(), true);
        (void)initialised;
        SQL_ErrorClearAll();
        int32_t prompt = 0;
        ASSERT_LE(SQL_OpenDatabase(1, "DSN=" + dsn, prompt), 1) << SQL_ErrorQuickAll();
        work();
        SQL_CloseDatabase(1);
    }

    // A data source name per engine and role: a name keeps its first definition in the
    // driver manager of this process.
    std::string Dsn(const std::string& name) const {
        return std::string(GetParam() == Engine::Postgres ? "pg_" : "my_") + name;
    }

    void DropTables(const std::string& role) {
        WithDatabase(Dsn(role), [] {
            for (const char* t : kTables) SQL_Statement(1, 1, 3, std::string("DROP TABLE ") + t);
            SQL_ErrorClearAll();
        });
    }

    // How many of the four tables the data source holds.
    static int TablesHeld(const std::string& dsn) {
        int held = 0;
        WithDatabase(dsn, [&] {
            for (const char* t : kTables) {
                if (SQL_Okay(
                        SQL_Statement(1, 1, 3, std::string("SELECT 1 FROM ") + t + " WHERE 1=0")))
                    ++held;
            }
            SQL_ErrorClearAll();
        });
        return held;
    }

    std::vector<std::string> Folders() const {
        const std::string c = dir_ + "corpus/";
        return {"--train", c + "train/1-garden," + c + "train/2-computer", "--trial",
                c + "trial/1-garden," + c + "trial/2-computer"};
    }
    // The trial folders only: the database names no trial folder.
    std::vector<std::string> TrialFolders() const {
        const std::vector<std::string> all = Folders();
        return {all.begin() + 2, all.end()};
    }

    // A project file of its own for `dsn`: "new" for the owner, "join" for the others.
    std::string Project(const std::string& verb, const std::string& dsn,
                        std::vector<std::string> folders = {}) {
        const std::string file = dir_ + dsn + "/" + dsn + ".tvl";
        std::vector<std::string> args = {verb, file, "--dsn", dsn};
        if (verb == "new") args.insert(args.end(), {"--groups", "2"});
        if (verb == "new") folders = Folders();
        args.insert(args.end(), folders.begin(), folders.end());
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 0) << verb << " " << dsn << ": " << r.err;
        return file;
    }

    std::string prefix_;
};

TEST_P(ServerRoles, TrainerTrainsRaterScoresAsTheOwnerAndCannotTrain) {
    const std::string owner = Project("new", Dsn("owner"));
    // Joined from the database alone: its groups and training folders are what was trained.
    const CliResult misnamed = RunCli({"join", dir_ + "x/other.tvl", "--dsn", Dsn("trainer")});
    EXPECT_EQ(misnamed.status, 2) << "a project file named after another data source";
    const CliResult untrained =
        RunCli({"join", dir_ + "early/" + Dsn("rater") + ".tvl", "--dsn", Dsn("rater")});
    EXPECT_EQ(untrained.status, 1);
    EXPECT_NE(untrained.err.find("nothing is trained in the project yet"), std::string::npos)
        << untrained.err;
    EXPECT_FALSE(fs::exists(dir_ + "early/" + Dsn("rater") + ".tvl"));

    // Joined before anything was trained: the trainer names the folders itself.
    const std::string trainer = Project("join", Dsn("trainer"), Folders());
    EXPECT_EQ(RunCli({"join", trainer, "--dsn", Dsn("trainer")}).status, 1)
        << "the project file exists already";
    for (const char* kind : {"words", "phrases"}) {
        const CliResult r = RunCli({"train", trainer, kind});
        ASSERT_EQ(r.status, 0) << kind << ": " << r.err;
    }
    const std::string rater = Project("join", Dsn("rater"), TrialFolders());
    const std::string joined = testsupport::ReadFile(rater);
    EXPECT_NE(joined.find("incats= 2"), std::string::npos) << joined;
    EXPECT_NE(joined.find("corpus/train/2-computer/"), std::string::npos) << joined;

    // The rater's training is refused by the database, with its own text.
    testsupport::WriteFile(dir_ + "corpus/train/1-garden/new.txt", "A new garden essay.");
    const CliResult refused = RunCli({"train", rater, "words"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(Roles(GetParam()).refusedTraining), std::string::npos)
        << refused.err;
    fs::remove(dir_ + "corpus/train/1-garden/new.txt");

    // The rater reads what the owner reads.
    const std::vector<std::vector<std::string>> reads = {
        {"score", "P", "trial"},
        {"score", "P", "trial", "--phrases", "--model", "bernoulli"},
        {"score", "P", "one", dir_ + "corpus/trial/2-computer/c11.txt"},
        {"top", "P", "words"},
    };
    for (std::vector<std::string> args : reads) {
        args[1] = owner;
        const CliResult byOwner = RunCli(args);
        args[1] = rater;
        const CliResult byRater = RunCli(args);
        EXPECT_EQ(byOwner.status, 0) << args[0] << " " << args[2] << ": " << byOwner.err;
        EXPECT_EQ(byRater.status, 0) << args[0] << " " << args[2] << ": " << byRater.err;
        EXPECT_EQ(byOwner.out, byRater.out) << args[0] << " " << args[2];
    }

    // stats names where the project lives, never the password.
    const CliResult stats = RunCli({"stats", rater});
    EXPECT_EQ(stats.status, 0) << stats.err;
    const std::string engine = GetParam() == Engine::Postgres ? "PostgreSQL" : "MariaDB";
    EXPECT_TRUE(std::regex_search(
        stats.out, std::regex("^Database: " + engine + " .*database tavolin \\(data source " +
                              Dsn("rater") + "\\)\r?\n")))
        << stats.out;
    const std::string connect = Variable(prefix_ + "_RATER_CONNECT");
    const std::string password = connect.substr(connect.find("Password=") + 9, 24);
    EXPECT_EQ(stats.out.find(password), std::string::npos);
    EXPECT_EQ(stats.err.find(password), std::string::npos);
}

TEST_P(ServerRoles, AWrongPasswordShowsTheDriversText) {
    const std::string dsn = Register("wrong", "trainer", [](std::string connect) {
        return std::regex_replace(connect, std::regex("Password=[^;]*"), "Password=not-it");
    });
    Project("new", Dsn("owner"));
    fs::create_directories(dir_ + dsn);
    std::string text = testsupport::ReadFile(dir_ + Dsn("owner") + "/" + Dsn("owner") + ".tvl");
    text = std::regex_replace(text, std::regex(Dsn("owner")), dsn);
    testsupport::WriteFile(dir_ + dsn + "/" + dsn + ".tvl", text);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"stats", dir_ + dsn + "/" + dsn + ".tvl"},
          std::vector<std::string>{"join", dir_ + "j/" + dsn + ".tvl", "--dsn", dsn}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find("cannot be opened: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(Roles(GetParam()).refusedPassword), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("not-it"), std::string::npos) << r.err;
    }
}

// Compaction the engine skipped is no success: PostgreSQL vacuums only the tables a user owns.
TEST_P(ServerRoles, CompactionSkippedForWantOfOwnershipIsAWarning) {
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "MariaDB has no table owners";
    const std::string owner = Project("new", Dsn("owner"));
    const std::string trainer = Project("join", Dsn("trainer"), Folders());
    const CliResult byTrainer = RunCli({"compact", trainer});
    EXPECT_EQ(byTrainer.status, 1);
    EXPECT_NE(byTrainer.err.find("PostgreSQL skipped the tables calib, run1, stem, trainsize"),
              std::string::npos)
        << byTrainer.err;
    EXPECT_EQ(byTrainer.out.find("Database compacted"), std::string::npos) << byTrainer.out;
    const CliResult byOwner = RunCli({"compact", owner});
    EXPECT_EQ(byOwner.status, 0) << byOwner.err;
}

// A creation that fails half-way (MariaDB: a user without the INDEX right makes the tables but
// not their keys) leaves nothing behind, so the retry after the grant succeeds.
TEST_P(ServerRoles, ACreationFailingHalfWayLeavesNothing) {
    if (GetParam() != Engine::Mariadb) GTEST_SKIP() << "the INDEX right is MariaDB's";
    const std::string admin = Variable("ODELIX_MARIADB_CONNECT");
    ASSERT_FALSE(admin.empty());
    Env().AddDsn(Dsn("admin"), admin);
    auto asAdmin = [this](const std::string& sql) {
        WithDatabase(Dsn("admin"), [&] {
            EXPECT_LE(SQL_Statement(1, 1, 3, sql), 1) << sql << SQL_ErrorQuickAll();
        });
    };
    asAdmin("DROP USER IF EXISTS tavolin_noindex@localhost");
    asAdmin("CREATE USER tavolin_noindex@localhost IDENTIFIED BY 'x7Kq2mVbN9'");
    asAdmin(
        "GRANT SELECT, CREATE, INSERT, UPDATE, DELETE, DROP ON tavolin.* TO "
        "tavolin_noindex@localhost");
    const std::string dsn = Register("noindex", "owner", [](std::string connect) {
        connect = std::regex_replace(connect, std::regex("User=[^;]*"), "User=tavolin_noindex");
        return std::regex_replace(connect, std::regex("Password=[^;]*"), "Password=x7Kq2mVbN9");
    });
    std::vector<std::string> args = {
        "new", dir_ + dsn + "/" + dsn + ".tvl", "--dsn", dsn, "--groups", "2"};
    for (const std::string& a : Folders()) args.push_back(a);
    const CliResult refused = RunCli(args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("INDEX command denied"), std::string::npos) << refused.err;
    EXPECT_EQ(TablesHeld(Dsn("admin")), 0);
    EXPECT_FALSE(fs::exists(dir_ + dsn + "/" + dsn + ".tvl"));

    asAdmin("GRANT INDEX ON tavolin.* TO tavolin_noindex@localhost");
    const CliResult made = RunCli(args);
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(TablesHeld(Dsn("admin")), static_cast<int>(std::size(kTables)));
    asAdmin("DROP USER tavolin_noindex@localhost");
}

INSTANTIATE_TEST_SUITE_P(On, ServerRoles, testing::Values(Engine::Postgres, Engine::Mariadb),
                         [](const testing::TestParamInfo<Engine>& info) {
                             return std::string(Roles(info.param).label);
                         });

}  // namespace
