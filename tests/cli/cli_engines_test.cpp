// SPDX-License-Identifier: Apache-2.0
// One flow on SQLite, PostgreSQL and MariaDB (throw-away servers of scripts/test-servers.sh):
// reports, logs and tables equal SQLite's (probabilities to 1e-12), paths with ' and \ and
// tokens differing by accent or case included; concurrent training and scoring on one server
// project; data sources never overwritten. Without a server's connection its cases skip.
#include <gtest/gtest.h>
#include <odelix.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <regex>

#include "cli/cli_runner.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"

namespace {

using clitest::CliResult;
using clitest::RunCli;
namespace fs = std::filesystem;

enum class Engine { Sqlite, Postgres, Mariadb };

struct EngineInfo {
    const char* label;
    const char* connectVariable;  // set by scripts/test-servers.sh
    const char* dsn;
};

const EngineInfo& Info(Engine e) {
    static const EngineInfo infos[] = {
        {"Sqlite", "", "tavolin_sq"},
        // The owner of a shared project (no superuser), as its creator would be.
        {"Postgres", "ODELIX_PG_OWNER_CONNECT", "tavolin_pg"},
        {"Mariadb", "ODELIX_MARIADB_OWNER_CONNECT", "tavolin_my"},
    };
    return infos[static_cast<int>(e)];
}

std::string Label(const testing::TestParamInfo<Engine>& info) {
    return Info(info.param).label;
}

// One row of a table: texts and numbers in column order.
struct Row {
    std::vector<std::string> texts;
    std::vector<double> numbers;
};
using Table = std::vector<Row>;

const std::string kFixtures = TEST_FIXTURES_DIR "/cli/";

// A deterministic corpus of `perGroup` essays per group for the concurrency case: two groups
// drawing mostly from their own words and partly from shared ones.
void WriteSyntheticCorpus(const std::string& dir, int perGroup) {
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
    for (int g = 1; g <= 2; ++g) {
        for (int e = 0; e < perGroup; ++e) {
            std::string text;
            for (int w = 0; w < 60; ++w) {
                const uint32_t r = next();
                const bool shared = r % 3 == 0;
                text += (shared ? "common" : (g == 1 ? "garden" : "engine")) +
                        std::to_string(next() % 40) + (w % 12 == 11 ? ". " : " ");
            }
            const std::string half = e % 2 == 0 ? "A" : "B";
            for (const std::string& set : {half, std::string("ALL")}) {
                fs::create_directories(dir + set + "/g" + std::to_string(g));
                testsupport::WriteFile(
                    dir + set + "/g" + std::to_string(g) + "/e" + std::to_string(e) + ".txt", text);
            }
        }
    }
}

class Engines : public testsupport::IsolatedTest<testing::TestWithParam<Engine>> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        const std::string c = dir_ + "corpus/";
        fs::create_directories(c);
        for (const char* part : {"train", "trial"}) {
            fs::copy(kFixtures + part, c + part, fs::copy_options::recursive);
        }
        // A quote and a backslash in names; words that differ only by accent or case.
        testsupport::WriteFile(c + "train/1-garden/it's back\\slash.txt",
                               "In the garden the cafe and the caf\xc3\xa9 and the CAF\xc3\x89 "
                               "sell roses. Water the garden soil every morning.");
        testsupport::WriteFile(c + "train/2-computer/o'clock.txt",
                               "The computer program runs in the Caf\xc3\xa9 at noon; the cafe "
                               "computer needs memory.");
    }
    void TearDown() override {
        if (HasServer()) DropTables(Info(GetParam()).dsn);
        IsolatedTest::TearDown();
    }

    // A two-group project of the corpus on the data source `name`, words and pairs trained.
    // textRules: empty for a new project's default rules, else "bytes" or "unicode".
    void NewTrainedProject(const std::string& project, const std::string& name,
                           const std::string& textRules = "") {
        const std::string c = dir_ + "corpus/";
        std::vector<std::string> args = {"new",      project,
                                         "--groups", "2",
                                         "--train",  c + "train/1-garden," + c + "train/2-computer",
                                         "--trial",  c + "trial/1-garden," + c + "trial/2-computer",
                                         "--dsn",    name};
        if (!textRules.empty()) args.insert(args.end(), {"--text", textRules});
        ASSERT_EQ(RunCli(args).status, 0);
        for (const char* kind : {"words", "phrases"})
            ASSERT_EQ(RunCli({"train", project, kind}).status, 0);
    }

    bool HasServer() const { return GetParam() != Engine::Sqlite && !connect_.empty(); }

    // Registers the server's data source and empties it; skips when the server is absent.
    void NeedServer() {
        const char* connect = std::getenv(Info(GetParam()).connectVariable);
        if (!connect || !*connect)
            GTEST_SKIP() << Info(GetParam()).connectVariable
                         << " is not set; scripts/test-servers.sh runs these cases against a "
                            "throw-away server";
        connect_ = connect;
        Env().AddDsn(Info(GetParam()).dsn, connect_);
        DropTables(Info(GetParam()).dsn);
    }

    // The library is initialised once per process and stays so.
    static void WithDatabase(const std::string& dsn, const std::function<void()>& work) {
        static const bool initialised = (SQL_Init(), true);
        (void)initialised;
        SQL_OptionResetAll();
        SQL_ErrorClearAll();
        int32_t prompt = 0;
        ASSERT_LE(SQL_OpenDatabase(1, "DSN=" + dsn, prompt), 1) << SQL_ErrorQuickAll();
        work();
        SQL_CloseDatabase(1);
    }

    static void DropTables(const std::string& dsn) {
        WithDatabase(dsn, [] {
            for (const char* t :
                 {"run1", "stem", "calib", "trainsize", "model", "probstamp", "textrules"}) {
                for (const std::string suffix : {"", "_b0", "_b1"})
                    SQL_Statement(1, 1, 3, "DROP TABLE IF EXISTS " + std::string(t) + suffix);
            }
            SQL_ErrorClearAll();
        });
    }

    static Table ReadTable(const std::string& dsn, const std::string& sql, int texts) {
        Table rows;
        WithDatabase(dsn, [&] {
            SQL_SetOptionSInt(34, 4000);
            SQL_SetOptionSInt(35, 4000);
            EXPECT_LE(SQL_Statement(1, 1, 3, sql), 1) << sql << SQL_ErrorQuickAll();
            const int32_t columns = SQL_ResultColumnCount(1, 1);
            while (SQL_Okay(SQL_FetchResult(1, 1, 0)) && !SQL_EndOfData(1, 1)) {
                Row row;
                for (int32_t c = 1; c <= columns; ++c) {
                    if (c <= texts)
                        row.texts.push_back(SQL_ResultColumnStr(1, 1, c));
                    else
                        row.numbers.push_back(SQL_ResultColumnFloat(1, 1, c));
                }
                rows.push_back(row);
            }
        });
        return rows;
    }

    // The four tables, in an order every engine gives alike.
    static std::vector<Table> Tables(const std::string& dsn, bool calibByName = false) {
        const std::string counts =
            "v1, v2, v3, v4, v5, w1, w2, w3, w4, w5, sum, p1, p2, p3, p4, p5, entropy, isword, "
            "isphrase, isarg, isstop, keep";
        std::vector<Table> tables;
        for (const char* t : {"run1", "stem"}) {
            tables.push_back(ReadTable(dsn,
                                       "SELECT Vocab, " + counts + " FROM " + t +
                                           " ORDER BY Vocab, isword, isphrase, isarg",
                                       1));
        }
        tables.push_back(ReadTable(
            dsn, "SELECT filen, gr, isinwords, isinphrases, isinargs FROM calib ORDER BY filen, gr",
            1));
        if (calibByName) {
            for (Row& row : tables.back()) row.texts[0] = fs::path(row.texts[0]).filename();
            std::sort(tables.back().begin(), tables.back().end(), [](const Row& a, const Row& b) {
                return a.texts < b.texts || (a.texts == b.texts && a.numbers < b.numbers);
            });
        }
        tables.push_back(ReadTable(dsn, "SELECT g1, g2, g3, g4, g5 FROM trainsize", 0));
        return tables;
    }

    static void ExpectSameTables(const std::vector<Table>& want, const std::vector<Table>& got) {
        ASSERT_EQ(want.size(), got.size());
        for (size_t t = 0; t < want.size(); ++t) {
            ASSERT_EQ(want[t].size(), got[t].size()) << "table " << t;
            for (size_t r = 0; r < want[t].size(); ++r) {
                const Row& a = want[t][r];
                const Row& b = got[t][r];
                ASSERT_EQ(a.texts, b.texts) << "table " << t << " row " << r;
                ASSERT_EQ(a.numbers.size(), b.numbers.size());
                for (size_t n = 0; n < a.numbers.size(); ++n) {
                    EXPECT_NEAR(a.numbers[n], b.numbers[n],
                                1e-12 * std::max(1.0, std::fabs(a.numbers[n])))
                        << "table " << t << " row " << r << " ("
                        << (a.texts.empty() ? "" : a.texts[0]) << ") column " << n;
                }
            }
        }
    }

    struct FlowResult {
        std::vector<std::string> outputs;
        std::vector<std::string> logs;
        std::vector<Table> tables;
    };

    // The flow in its own folder; on a server the project is made with --dsn.
    FlowResult Flow(Engine engine) {
        FlowResult result;
        // A SQLite data source name of its own per case: the driver manager of this process
        // may still hold an earlier case's definition.
        static int cases = 0;
        const std::string name = std::string(Info(engine).dsn) +
                                 (engine == Engine::Sqlite ? std::to_string(++cases) : "");
        const std::string folder = dir_ + Info(engine).label + "/";
        const std::string project = folder + name + ".tvl";
        const std::string c = dir_ + "corpus/";
        std::vector<std::string> args = {"new",      project,
                                         "--groups", "2",
                                         "--train",  c + "train/1-garden," + c + "train/2-computer",
                                         "--trial",  c + "trial/1-garden," + c + "trial/2-computer",
                                         "--text",   "bytes"};
        if (engine != Engine::Sqlite) args.insert(args.end(), {"--dsn", name});
        const std::regex stamp("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
        auto run = [&](std::vector<std::string> a) {
            const CliResult r = RunCli(a);
            EXPECT_EQ(r.status, 0) << a[0] << ": " << r.err;
            // Only a server's statistics name where the database lives.
            std::string out = std::regex_replace(r.out, std::regex("^Database: [^\n]*\n"), "");
            out = std::regex_replace(out, stamp, "STAMP");
            out = std::regex_replace(out, std::regex(name), "NAME");
            result.outputs.push_back(a[0] + (a.size() > 2 ? " " + a[2] : "") + ":\n" + out);
        };
        const CliResult made = RunCli(args);
        EXPECT_EQ(made.status, 0) << made.err;
        run({"train", project, "words"});
        run({"train", project, "phrases"});
        run({"score", project, "trial", "--log"});
        result.logs.push_back(testsupport::ReadFile(folder + name + ".csv"));
        run({"score", project, "trial", "--log", "--model", "bernoulli", "--phrases"});
        result.logs.push_back(testsupport::ReadFile(folder + name + ".csv"));
        run({"top", project, "words"});
        run({"score", project, "one", c + "trial/2-computer/c11.txt"});
        run({"untrain", project, c + "train/1-garden/it's back\\slash.txt",
             c + "train/2-computer/c01.txt"});
        run({"purge", project, "phrases", "--yes"});
        run({"stats", project});
        run({"compact", project});
        run({"score", project, "trial"});
        result.tables = Tables(name);
        return result;
    }

    std::string connect_;
};

TEST_P(Engines, WholeFlowGivesSqlitesReportsLogsAndTables) {
    if (GetParam() != Engine::Sqlite) {
        NeedServer();
        if (IsSkipped()) return;
    }
    const FlowResult sqlite = Flow(Engine::Sqlite);
    ASSERT_FALSE(sqlite.tables[0].empty());
    if (GetParam() == Engine::Sqlite) {
        // The file's own checks: the quoted and backslashed path trained and untrained once.
        EXPECT_EQ(sqlite.tables[2].size(), 10u);
        return;
    }
    const FlowResult server = Flow(GetParam());
    ASSERT_EQ(sqlite.outputs.size(), server.outputs.size());
    for (size_t i = 0; i < sqlite.outputs.size(); ++i)
        EXPECT_EQ(sqlite.outputs[i], server.outputs[i]);
    EXPECT_EQ(sqlite.logs, server.logs);
    // calib names the same corpus files; the token tables and counts must agree.
    ExpectSameTables(sqlite.tables, server.tables);
}

TEST_P(Engines, TwoProcessesTrainingHalvesEqualOneTrainingAll) {
    if (GetParam() == Engine::Sqlite) GTEST_SKIP() << "one writer at a time on a SQLite file";
    NeedServer();
    if (IsSkipped()) return;
    const std::string corpus = dir_ + "synthetic/";
    WriteSyntheticCorpus(corpus, 24);

    // One process training everything, on SQLite (a data source name of its own per case).
    static int cases = 0;
    const std::string allName = "tavolin_all" + std::to_string(++cases);
    const std::string all = dir_ + "all/" + allName + ".tvl";
    ASSERT_EQ(
        RunCli({"new", all, "--groups", "2", "--train", corpus + "ALL/g1," + corpus + "ALL/g2",
                "--trial", corpus + "ALL/g1," + corpus + "ALL/g2"})
            .status,
        0);
    for (const char* kind : {"words", "phrases"}) ASSERT_EQ(RunCli({"train", all, kind}).status, 0);

    // Two processes, one per half, into the same server tables at once.
    const std::string name = Info(GetParam()).dsn;
    const std::string a = dir_ + "a/" + name + ".tvl";
    const std::string b = dir_ + "b/" + name + ".tvl";
    const CliResult made =
        RunCli({"new", a, "--groups", "2", "--train", corpus + "A/g1," + corpus + "A/g2", "--trial",
                corpus + "A/g1," + corpus + "A/g2", "--dsn", name});
    ASSERT_EQ(made.status, 0) << made.err;
    fs::create_directories(dir_ + "b");
    std::string text = testsupport::ReadFile(a);
    text = std::regex_replace(text, std::regex(dir_ + "a/"), dir_ + "b/");
    text = std::regex_replace(text, std::regex(corpus + "A/"), corpus + "B/");
    testsupport::WriteFile(b, text);
    for (const char* kind : {"words", "phrases"}) {
        auto first = std::async(std::launch::async, [&] { return RunCli({"train", a, kind}); });
        auto second = std::async(std::launch::async, [&] { return RunCli({"train", b, kind}); });
        const CliResult ra = first.get(), rb = second.get();
        ASSERT_EQ(ra.status, 0) << ra.err;
        ASSERT_EQ(rb.status, 0) << rb.err;
    }
    ExpectSameTables(Tables(allName, true), Tables(name, true));
}

// Whoever joins a shared project reads its essays by the rules its owner chose.
TEST_P(Engines, JoiningTakesTheOwnersTextRules) {
    if (GetParam() == Engine::Sqlite) GTEST_SKIP() << "a SQLite project is not joined";
    NeedServer();
    if (IsSkipped()) return;
    const std::string name = Info(GetParam()).dsn;
    const std::string c = dir_ + "corpus/";
    const std::vector<std::string> folders = {
        "--train", c + "train/1-garden," + c + "train/2-computer", "--trial",
        c + "trial/1-garden," + c + "trial/2-computer"};
    std::vector<std::string> owner = {
        "new",   dir_ + "owner/" + name + ".tvl", "--groups", "2", "--dsn", name, "--language",
        "german"};
    owner.insert(owner.end(), folders.begin(), folders.end());
    const CliResult made = RunCli(owner);
    ASSERT_EQ(made.status, 0) << made.err;
    std::vector<std::string> join = {"join", dir_ + "other/" + name + ".tvl", "--dsn", name};
    join.insert(join.end(), folders.begin(), folders.end());
    const CliResult joined = RunCli(join);
    ASSERT_EQ(joined.status, 0) << joined.err;
    const std::string file = testsupport::ReadFile(dir_ + "other/" + name + ".tvl");
    EXPECT_NE(file.find("textrules=unicode\r\nlanguage=german\r\n"), std::string::npos) << file;
}

// Scoring while another user trains reads one state: the probabilities it recomputes come from
// one count of the vocabulary, so over the rows it selected they sum to exactly 1 per group.
TEST_P(Engines, ScoringWhileAnotherTrainsReadsOneState) {
    if (GetParam() == Engine::Sqlite) GTEST_SKIP() << "one writer at a time on a SQLite file";
    NeedServer();
    if (IsSkipped()) return;
    const std::string corpus = dir_ + "synthetic/";
    WriteSyntheticCorpus(corpus, 24);
    const std::string name = Info(GetParam()).dsn;
    const std::string a = dir_ + "a/" + name + ".tvl";
    const std::string b = dir_ + "b/" + name + ".tvl";
    ASSERT_EQ(RunCli({"new", a, "--groups", "2", "--train", corpus + "A/g1," + corpus + "A/g2",
                      "--trial", corpus + "B/g1," + corpus + "B/g2", "--dsn", name})
                  .status,
              0);
    fs::create_directories(dir_ + "b");
    std::string text = testsupport::ReadFile(a);
    text = std::regex_replace(text, std::regex(dir_ + "a/"), dir_ + "b/");
    text = std::regex_replace(text, std::regex(corpus + "A/"), corpus + "B/");
    testsupport::WriteFile(b, text);
    ASSERT_EQ(RunCli({"train", a, "words"}).status, 0);

    auto training = std::async(std::launch::async, [&] { return RunCli({"train", b, "words"}); });
    auto scoring = std::async(std::launch::async, [&] { return RunCli({"score", a, "trial"}); });
    const CliResult trained = training.get(), scored = scoring.get();
    ASSERT_EQ(trained.status, 0) << trained.err;
    ASSERT_EQ(scored.status, 0) << scored.err;
    const Table sums =
        ReadTable(name, "SELECT sum(p1), sum(p2) FROM run1 WHERE isword=1 AND p1>0", 0);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_NEAR(sums[0].numbers[0], 1.0, 1e-9);
    EXPECT_NEAR(sums[0].numbers[1], 1.0, 1e-9);
}

// A batch the database refuses for the moment (here MariaDB's lock wait timeout, while another
// session holds the writer lock) is tried again as often as TAVOLIN_WRITE_RETRIES allows, each
// try waiting once on the lock; past the limit the run stops with the database's message and
// status 1, and once the lock is free the same run counts everything.
TEST_P(Engines, ARefusedBatchIsTriedAgainUpToTheLimit) {
    if (GetParam() != Engine::Mariadb) GTEST_SKIP() << "the lock wait timeout is MariaDB's";
    NeedServer();
    if (IsSkipped()) return;
    const std::string c = dir_ + "corpus/";
    const std::string name = Info(GetParam()).dsn;
    const std::string project = dir_ + name + ".tvl";
    ASSERT_EQ(RunCli({"new", project, "--groups", "2", "--train",
                      c + "train/1-garden," + c + "train/2-computer", "--trial",
                      c + "trial/1-garden," + c + "trial/2-computer", "--dsn", name})
                  .status,
              0);
    auto lockWaits = [] {
        SQL_Statement(1, 1, 3, "SHOW GLOBAL STATUS LIKE 'Innodb_row_lock_waits'");
        SQL_FetchResult(1, 1, 0);
        return std::stod(SQL_ResultColumnStr(1, 1, 2));
    };
    CliResult refused;
    double waits = 0;
    WithDatabase(name, [&] {
        ASSERT_LE(SQL_Statement(1, 1, 3, "SET GLOBAL innodb_lock_wait_timeout = 1"), 1);
        const double before = lockWaits();
        SQL_SetDatabaseAttribUInt(1, 102, 0);  // autocommit off: the lock stays held
        ASSERT_LE(SQL_Statement(1, 1, 3, "UPDATE model SET writes = writes + 1"), 1);
        setenv("TAVOLIN_WRITE_RETRIES", "3/300", 1);
        refused = RunCli({"train", project, "words"});
        unsetenv("TAVOLIN_WRITE_RETRIES");
        SQL_EndTransaction(1, 1);
        SQL_SetDatabaseAttribUInt(1, 102, 1);
        waits = lockWaits() - before;
        SQL_Statement(1, 1, 3, "SET GLOBAL innodb_lock_wait_timeout = 50");
    });
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE((refused.out + refused.err).find("Lock wait timeout exceeded"), std::string::npos)
        << refused.out << refused.err;
    EXPECT_EQ(waits, 3);
    const CliResult trained = RunCli({"train", project, "words"});
    EXPECT_EQ(trained.status, 0) << trained.err;
    EXPECT_EQ(ReadTable(name, "SELECT g1 + g2 FROM trainsize", 0)[0].numbers[0],
              ReadTable(name, "SELECT count(*) FROM calib", 0)[0].numbers[0]);
}

// A rater with the right to read only scores and lists top tokens without writing a row, with
// the owner's results, also where the stored probabilities are stale for its options (they are
// then computed as they are read); its training is refused with the database's message.
TEST_P(Engines, AReaderScoresAsTheOwnerWithoutWriting) {
    if (GetParam() == Engine::Sqlite) GTEST_SKIP() << "a read-only file: model_version_test";
    NeedServer();
    if (IsSkipped()) return;
    const std::string c = dir_ + "corpus/";
    const std::string name = Info(GetParam()).dsn;
    const std::string owner = dir_ + "owner/" + name + ".tvl";
    ASSERT_NO_FATAL_FAILURE(NewTrainedProject(owner, name));

    const bool postgres = GetParam() == Engine::Postgres;
    // The SELECT-only rater that scripts/servers.sh makes beside the owner.
    const char* raterConnect =
        std::getenv(postgres ? "ODELIX_PG_RATER_CONNECT" : "ODELIX_MARIADB_RATER_CONNECT");
    if (!raterConnect || !*raterConnect) GTEST_SKIP() << "no rater role on this server";
    const std::string rater = name + "_rater";
    Env().AddDsn(rater, raterConnect);
    const std::string raterProject = dir_ + "rater/" + rater + ".tvl";
    fs::create_directories(dir_ + "rater");
    std::string text = testsupport::ReadFile(owner);
    text = std::regex_replace(text, std::regex(dir_ + "owner/"), dir_ + "rater/");
    text = std::regex_replace(text, std::regex("sname=" + name), "sname=" + rater);
    testsupport::WriteFile(raterProject, text);

    auto writes = [&] { return ReadTable(name, "SELECT writes FROM model", 0)[0].numbers[0]; };
    const double before = writes();
    // Bernoulli probabilities were never stored: the rater's are computed as they are read.
    const std::vector<std::vector<std::string>> commands = {
        {"score", "trial", "--model", "bernoulli"}, {"top", "phrases"}, {"score", "trial"}};
    std::vector<CliResult> read;
    for (const auto& command : commands) {
        std::vector<std::string> args = {command[0], raterProject};
        args.insert(args.end(), command.begin() + 1, command.end());
        read.push_back(RunCli(args));
        EXPECT_EQ(read.back().status, 0) << read.back().err;
    }
    EXPECT_EQ(writes(), before);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::vector<std::string> args = {commands[i][0], owner};
        args.insert(args.end(), commands[i].begin() + 1, commands[i].end());
        const CliResult written = RunCli(args);
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(read[i].out, written.out) << commands[i][0];
    }
    EXPECT_GT(writes(), before);  // the owner recomputed what the rater could not store
    testsupport::WriteFile(c + "train/1-garden/late.txt", "The garden roses want water and soil.");
    const CliResult train = RunCli({"train", raterProject, "words"});
    EXPECT_EQ(train.status, 1);
    EXPECT_NE(train.err.find(postgres ? "permission denied" : "denied"), std::string::npos)
        << train.err;
}

// A server project exported as one folder comes back equal: loaded into the server again
// (import --dsn) and as a SQLite project beside the server's data source of the same name.
TEST_P(Engines, ExportedServerProjectImportsIntoTheServerOrAsSqlite) {
    if (GetParam() == Engine::Sqlite) GTEST_SKIP() << "cli_portable_test carries SQLite projects";
    NeedServer();
    if (IsSkipped()) return;
    const std::string name = Info(GetParam()).dsn;
    const std::string project = dir_ + "server/" + name + ".tvl";
    ASSERT_NO_FATAL_FAILURE(NewTrainedProject(project, name));
    const std::regex stamp("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    auto reports = [&](const std::string& tvl) {
        const CliResult trial = RunCli({"score", tvl, "trial", "--phrases"});
        const CliResult stats = RunCli({"stats", tvl});
        EXPECT_EQ(trial.status, 0) << trial.err;
        EXPECT_EQ(stats.status, 0) << stats.err;
        // Only a server's statistics name where the database is.
        const std::string where =
            std::regex_replace(stats.out, std::regex("^Database: [^\n]*\n"), "");
        return trial.out + std::regex_replace(where, stamp, "STAMP");
    };
    const std::string want = reports(project);
    const std::vector<Table> tables = Tables(name, true);
    const std::string exported = dir_ + "export/";
    const CliResult out = RunCli({"export", project, exported});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_TRUE(fs::exists(exported + name + ".db"));
    EXPECT_TRUE(fs::exists(exported + "essays/train1/it's back\\slash.txt"));

    // A data source that holds the tables already is never overwritten.
    const CliResult refused = RunCli({"import", exported, dir_ + "refused/", "--dsn", name});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("already holds tables"), std::string::npos) << refused.err;

    DropTables(name);
    // Killed once the tables exist: the same command again loads them whole.
    setenv("TAVOLIN_KILL_AT", "import-tables-made", 1);
    const CliResult killed = RunCli({"import", exported, dir_ + "back/", "--dsn", name});
    unsetenv("TAVOLIN_KILL_AT");
    EXPECT_EQ(killed.status, -1) << killed.out << killed.err;
    const CliResult back = RunCli({"import", exported, dir_ + "back/", "--dsn", name});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_FALSE(fs::exists(dir_ + "back/.tavolin-import-" + name));
    EXPECT_FALSE(fs::exists(dir_ + "back/" + name + ".db"));
    EXPECT_EQ(reports(dir_ + "back/" + name + ".tvl"), want);
    ExpectSameTables(tables, Tables(name, true));

    const CliResult lite = RunCli({"import", exported, dir_ + "lite/"});
    ASSERT_EQ(lite.status, 0) << lite.err;
    EXPECT_NE(lite.out.find("Data source " + name + "-"), std::string::npos) << lite.out;
    EXPECT_EQ(reports(dir_ + "lite/" + name + ".tvl"), want);
}

// An essay or file name that is not UTF-8 is named and passed over on a server, never stopping
// the run; one essay scores alike alone and among files.
TEST_P(Engines, TextThatIsNotUtf8IsNamedAndPassedOverOnAServer) {
    if (GetParam() == Engine::Sqlite) GTEST_SKIP() << "SQLite keeps any bytes";
    NeedServer();
    if (IsSkipped()) return;
    const std::string name = Info(GetParam()).dsn;
    const std::string project = dir_ + "server/" + name + ".tvl";
    // Under the byte rules an essay's bytes are its tokens (the unicode rules decode it first).
    ASSERT_NO_FATAL_FAILURE(NewTrainedProject(project, name, "bytes"));
    const std::string group = dir_ + "corpus/train/1-garden/";
    const std::string latin1 = group + "latin1.txt";
    const std::string badName = group + "caf\xe9.txt";
    testsupport::WriteFile(latin1, "the caf\xe9 garden roses and the caf\xe9 compost water");
    testsupport::WriteFile(badName, "garden roses need water and compost every single week");
    testsupport::WriteFile(group + "fine.txt", "the garden roses want water and compost weekly");
    const CliResult train = RunCli({"train", project, "words"});
    EXPECT_EQ(train.status, 1) << train.out << train.err;
    EXPECT_NE(train.out.find("Not read (its text is not UTF-8, which the database server cannot "
                             "store): " +
                             latin1),
              std::string::npos)
        << train.out;
    // The report shows the name's bytes as Latin-1 letters.
    EXPECT_NE(train.out.find("Not read (its name is not UTF-8, which the database server cannot "
                             "store): " +
                             group + "caf\xc3\xa9.txt"),
              std::string::npos)
        << train.out;
    EXPECT_NE(train.out.find("Training group 1 words 3 files completed"), std::string::npos)
        << train.out;
    const CliResult one = RunCli({"score", project, "one", latin1});
    const CliResult files = RunCli({"score", project, "files", latin1});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(files.status, 0) << files.err;
}

// A statement that fails ends the command with the database's message and status 1.
TEST_P(Engines, AFailingDatabaseEndsWithStatusOne) {
    if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "the same code on every engine";
    const std::string c = dir_ + "corpus/";
    const std::string project = dir_ + "broken.tvl";
    ASSERT_EQ(RunCli({"new", project, "--groups", "2", "--train",
                      c + "train/1-garden," + c + "train/2-computer", "--trial",
                      c + "trial/1-garden," + c + "trial/2-computer"})
                  .status,
              0);
    ASSERT_EQ(RunCli({"train", project, "words"}).status, 0);
    WithDatabase("broken", [] { SQL_Statement(1, 1, 3, "ALTER TABLE run1 RENAME TO run1_gone"); });
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"score", project, "trial"}, "Database error: the probabilities could not be recomputed."},
        {{"top", project, "words"}, "Database error: the probabilities could not be recomputed."},
        {{"stats", project}, "Statistics stopped: the database failed."},
    };
    for (const Case& k : cases) {
        const CliResult r = RunCli(k.args);
        EXPECT_EQ(r.status, 1) << k.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("run1"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Accuracy"), std::string::npos);
    }
}

// A data source is never overwritten: not one of another driver by a new SQLite project of
// its name, not a server database that holds the tables already, and --dsn names the file.
TEST_P(Engines, DataSourcesAreNeverOverwritten) {
    const std::string c = dir_ + "corpus/";
    auto make = [&](const std::string& file, std::vector<std::string> extra) {
        // The folders are new: --create-folders lets the data source decide each case.
        std::vector<std::string> args = {"new",      file,
                                         "--groups", "2",
                                         "--train",  c + "a," + c + "b",
                                         "--trial",  c + "c," + c + "d"};
        args.push_back("--create-folders");
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args);
    };
    if (GetParam() == Engine::Sqlite) {
        Env().AddDsn("foreign", "Driver=PostgreSQL Unicode;Servername=/nowhere;Database=x");
        const std::string before = testsupport::ReadFile(Env().Path("user-odbc.ini"));
        const CliResult refused = make(dir_ + "foreign.tvl", {});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err,
                  "tavolin-cli: the data source 'foreign' is defined for the driver PostgreSQL "
                  "Unicode and is left as it is; give the new project another name, or create "
                  "it on that data source as a PostgreSQL or MariaDB project\n");
        EXPECT_EQ(testsupport::ReadFile(Env().Path("user-odbc.ini")), before);
        EXPECT_FALSE(fs::exists(dir_ + "foreign.tvl"));
        EXPECT_FALSE(fs::exists(dir_ + "foreign.db"));
        Env().AddSqliteDsn("lite", dir_ + "lite.db");
        const CliResult lite = make(dir_ + "lite.tvl", {"--dsn", "lite"});
        EXPECT_EQ(lite.status, 1);
        EXPECT_EQ(lite.err,
                  "tavolin-cli: the data source 'lite' is a SQLite database; create a SQLite "
                  "project without naming a data source\n");
        EXPECT_FALSE(fs::exists(dir_ + "lite.tvl"));
        const CliResult misnamed = make(dir_ + "other.tvl", {"--dsn", "foreign"});
        EXPECT_EQ(misnamed.status, 2);
        EXPECT_NE(misnamed.err.find("named after the data source: " + dir_ + "foreign.tvl"),
                  std::string::npos)
            << misnamed.err;
        return;
    }
    NeedServer();
    if (IsSkipped()) return;
    const std::string name = Info(GetParam()).dsn;
    ASSERT_EQ(make(dir_ + "one/" + name + ".tvl", {"--dsn", name}).status, 0);
    const CliResult again = make(dir_ + "two/" + name + ".tvl", {"--dsn", name});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "tavolin-cli: the data source '" + name +
                             "' already holds tables of a token database (run1, stem, calib or "
                             "trainsize); they are left as they are\n");
    EXPECT_FALSE(fs::exists(dir_ + "two/" + name + ".tvl"));
}

INSTANTIATE_TEST_SUITE_P(On, Engines,
                         testing::Values(Engine::Sqlite, Engine::Postgres, Engine::Mariadb), Label);

}  // namespace
