// SPDX-License-Identifier: Apache-2.0
// Agreement reports, JSON output and cross-validation through the real program on the small
// fixture corpus: the report after a run and from its log, documents that a JSON parser reads,
// and folds that leave the project's database as it was and repeat with their seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/cli_runner.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"

namespace {

using clitest::RunCli;
namespace fs = std::filesystem;

// Ends in a slash, as dir_ must too, because paths here are built by plain concatenation.
const std::string kFixtures = TEST_FIXTURES_DIR "/cli/";

// Gives each test its own copy of the corpus and a project of two groups, trained on words only,
// with four training and two trial essays per group. Figures such as 8 essays over all folds or 4
// files read per group follow from that, so changing the fixture corpus or this set-up changes the
// expected texts below.
class CliAgreement : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        // Comes first because everything below is written under the base class's dir_.
        IsolatedTest::SetUp();
        for (const char* part : {"train", "trial"}) {
            // The tests add essays to these folders and untrain some, so they work on copies and
            // the fixture folders stay as they are.
            fs::copy(kFixtures + part, dir_ + part, fs::copy_options::recursive);
        }
        project_ = dir_ + "essays.tvl";
        // The order of the comma-separated folders sets the group numbers: 1-garden is group 1 and
        // 2-computer group 2. The text rules are named outright, so the expected reports don't
        // depend on a new project's default.
        const auto created =
            RunCli({"new", project_, "--groups", "2", "--train",
                    dir_ + "train/1-garden," + dir_ + "train/2-computer", "--trial",
                    dir_ + "trial/1-garden," + dir_ + "trial/2-computer", "--text", "bytes"});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // half-made project.
        ASSERT_EQ(created.status, 0) << created.err;
        ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    }

    // Whether python's own JSON parser accepts the text.
    bool ParsesAsJson(const std::string& text) {
        const std::string file = dir_ + "document.json";
        testsupport::WriteFile(file, text);
        // The path stands in single quotes for the shell, so it must not contain one itself.
        // json.tool exits with a non-zero status on text it can't parse; only its standard output
        // is discarded.
        const std::string command = "python3 -m json.tool '" + file + "' >/dev/null";
        return std::system(command.c_str()) == 0;
    }

    // The project file. The program keeps its other files beside it under the same stem:
    // essays.db, essays.csv and essays.log.
    std::string project_;
};

// The figure lines of an agreement report: everything after its heading.
std::string Figures(const std::string& report, const std::string& heading) {
    const size_t at = report.find(heading);
    // The message carries the heading, so two reports searched for different headings can't
    // compare equal when both lack theirs.
    if (at == std::string::npos) return "(no heading " + heading + ")";
    // The search for the line's end starts at the heading, so the result begins with that newline
    // and the differing heading texts drop out of a comparison.
    return report.substr(report.find('\n', at));
}

TEST_F(CliAgreement, AfterTheRunAndFromItsLog) {
    const auto scored = RunCli({"score", project_, "trial", "--log", "--agreement"});
    ASSERT_EQ(scored.status, 0) << scored.err;
    const std::string report = testsupport::ReadFile(kFixtures + "expected/score_trial.txt");
    // Fatal on purpose: once the output is known to start with the report, substr(report.size())
    // below is within range and can't throw.
    ASSERT_EQ(scored.out.substr(0, report.size()), report);
    // Both essays of each group are predicted right, so precision and recall are 2/2 and every
    // kappa is 1. Groups 1 and 2 are never more than 1 apart, so with two groups adjacent
    // agreement is 100% whatever is predicted.
    EXPECT_EQ(scored.out.substr(report.size()),
              "Agreement of observed and predicted groups, TRIAL essays (4 essays)\n"
              "\n"
              "   Quadratic weighted kappa        1.0000\n"
              "   Kappa (unweighted)              1.0000\n"
              "   Exact agreement                 100.0%\n"
              "   Adjacent agreement (within 1)   100.0%\n"
              "   Correlation (Pearson)           1.0000\n"
              "\n"
              "   Group    Essays  Predicted  Precision     Recall         F1\n"
              "       1         2          2     1.0000     1.0000     1.0000\n"
              "       2         2          2     1.0000     1.0000     1.0000\n"
              "\n");
    // The log is the one the run always writes.
    EXPECT_EQ(testsupport::ReadFile(dir_ + "essays.csv"),
              testsupport::ReadFile(kFixtures + "expected/score_trial.csv"));

    const auto fromLog = RunCli({"agreement", dir_ + "essays.csv"});
    EXPECT_EQ(fromLog.status, 0) << fromLog.err;
    // The two headings differ in wording but both include the count of 4 essays, so the count is
    // checked along with the figures.
    EXPECT_EQ(Figures(fromLog.out, "scoring log " + dir_ + "essays.csv (4 essays)"),
              Figures(scored.out, "TRIAL essays (4 essays)"));

    // The project file exists and can be read, so this reaches the check of the header line rather
    // than a failure to open the file.
    const auto notLog = RunCli({"agreement", project_});
    EXPECT_EQ(notLog.status, 1);
    EXPECT_EQ(notLog.err, "tavolin-cli: " + project_ +
                              " is not a scoring log (its first line is not the log's header)\n");
}

TEST_F(CliAgreement, JsonInsteadOfTheReport) {
    const auto scored = RunCli({"score", project_, "trial", "--json"});
    ASSERT_EQ(scored.status, 0) << scored.err;
    // The newline and the two-space indent tie the match to a key at the document's top level.
    EXPECT_NE(scored.out.find("\n  \"command\": \"score\",\n"), std::string::npos) << scored.out;
    EXPECT_EQ(scored.out.find("Accuracy ="), std::string::npos);
    // The path the essay was read from, and its name.
    EXPECT_NE(scored.out.find("\"file\": \"" + dir_ +
                              "trial/1-garden/g11.txt\",\n"
                              "      \"name\": \"g11.txt\",\n      \"observed\": 1,\n"
                              "      \"predicted\": 1,\n      \"probabilities\": ["),
              std::string::npos)
        << scored.out;
    EXPECT_TRUE(ParsesAsJson(scored.out)) << scored.out;
    EXPECT_FALSE(fs::exists(dir_ + "essays.csv"));  // --json writes no log of its own

    // Writes the essays.csv that the next command reads; the check above needs it absent, so this
    // can't move up.
    RunCli({"score", project_, "trial", "--log"});
    const auto log = RunCli({"agreement", dir_ + "essays.csv", "--json"});
    EXPECT_EQ(log.status, 0);
    EXPECT_TRUE(ParsesAsJson(log.out)) << log.out;
    EXPECT_NE(log.out.find("\"qwk\": 1,"), std::string::npos) << log.out;

    const auto stats = RunCli({"stats", project_, "--json"});
    EXPECT_EQ(stats.status, 0);
    EXPECT_TRUE(ParsesAsJson(stats.out)) << stats.out;
    // One entry per group, each counting that group's four training essays.
    EXPECT_NE(stats.out.find("\"files_read\": [\n    4,\n    4\n  ],"), std::string::npos)
        << stats.out;
}

// Every document names the program, its version and an ISO 8601 time, and the score documents
// of every run kind have the same keys.
TEST_F(CliAgreement, EveryDocumentCarriesTheCommonKeys) {
    // This run leaves the log that the agreement command in the list reads, and the edit after it
    // names the folder for scoring "new"; both have to precede the loop.
    ASSERT_EQ(RunCli({"score", project_, "trial", "--log"}).status, 0);
    ASSERT_EQ(RunCli({"edit", project_, "--new", dir_ + "trial/1-garden"}).status, 0);
    // Each command has at least three parts, since the failure messages print command[2]. The
    // "one" run must stay at index 3, where the last check picks it out.
    const std::vector<std::vector<std::string>> commands = {
        {"score", project_, "trial", "--json"},
        {"score", project_, "train", "--json"},
        {"score", project_, "new", "--json"},
        {"score", project_, "one", "-", "--json"},
        {"agreement", dir_ + "essays.csv", "--json"},
        {"stats", project_, "--json"},
        {"crossval", project_, "--folds", "2", "--json"}};
    // Keeps its final newline, which the script's comparison also expects.
    const std::string version = RunCli({"--version"}).out;
    std::string scoreKeys;
    for (const auto& command : commands) {
        const auto result = RunCli(command, "The garden has roses and tulips and a computer.\n");
        ASSERT_EQ(result.status, 0) << command[0] << " " << command[2] << ": " << result.err;
        const std::string file = dir_ + "document.json";
        testsupport::WriteFile(file, result.out);
        // The script is passed in shell single quotes, so its Python uses double quotes only. A
        // failed assert gives a non-zero exit. The time needs a numeric offset such as +02:00; a
        // plain Z would not match. The sorted top-level keys go to keys.txt for the comparison
        // below.
        const std::string check =
            "python3 -c 'import json, re, sys\n"
            "d = json.load(open(sys.argv[1]))\n"
            "assert d[\"program\"] == \"tavolin\"\n"
            "assert \"tavolin-cli \" + d[\"version\"] + \"\\n\" == sys.argv[2]\n"
            "assert re.fullmatch(r\"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d\", "
            "d[\"time\"])\n"
            "print(\" \".join(sorted(d)))' '" +
            file + "' '" + version + "' > '" + dir_ + "keys.txt'";
        ASSERT_EQ(std::system(check.c_str()), 0) << result.out;
        if (command[0] != "score") continue;
        const std::string keys = testsupport::ReadFile(dir_ + "keys.txt");
        // The first score document sets the keys that the later ones are held to.
        if (scoreKeys.empty()) scoreKeys = keys;
        EXPECT_EQ(keys, scoreKeys) << command[2];
    }
    EXPECT_NE(RunCli(commands[3], "garden roses tulips").out.find("\"revealing\": ["),
              std::string::npos);
}

// The documents' format 1: its number in each, the revealing tokens as objects, the list of
// 'top' with its tokens whole, the cross-validation's model under "options".
TEST_F(CliAgreement, FormatOneDocuments) {
    const std::string longToken(40, 'q');
    testsupport::WriteFile(dir_ + "train/1-garden/long.txt",
                           "garden roses " + longToken + " tulips " + longToken + " garden\n");
    // The essay was added after SetUp's training, so its long token enters the vocabulary only
    // with this second run.
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    const std::string file = dir_ + "document.json";
    // Runs a command and tests its document with a Python fragment that finds the parsed document
    // in d. The fragment ends up inside shell single quotes and so must not contain any. Failures
    // are not fatal, so the remaining documents are still checked.
    const auto check = [&](const std::vector<std::string>& command, const std::string& input,
                           const std::string& python) {
        const auto result = RunCli(command, input);
        EXPECT_EQ(result.status, 0) << result.err;
        testsupport::WriteFile(file, result.out);
        const std::string run =
            "python3 -c 'import json, sys\nd = json.load(open(sys.argv[1]))\n"
            "assert d[\"format\"] == 1\n" +
            python + "' '" + file + "'";
        EXPECT_EQ(std::system(run.c_str()), 0) << command[0] << "\n" << result.out;
    };
    // The shares are percentages, one per group, hence two that add up to 100 within rounding.
    check({"score", project_, "one", "-", "--json"}, "garden roses tulips " + longToken,
          "e = d[\"essays\"][0]\nassert e[\"file\"] == \"-\" and e[\"name\"] == \"-\"\n"
          "r = d[\"revealing\"]\nassert r and all(sorted(t) == [\"kind\", \"per_thousand\", "
          "\"shares\", \"token\"] for t in r)\n"
          "assert all(t[\"kind\"] == \"word\" and len(t[\"shares\"]) == 2 for t in r)\n"
          "assert abs(sum(r[0][\"shares\"]) - 100) < 1e-9\n"
          "assert \"" +
              longToken + "\" in [t[\"token\"] for t in r]");
    check({"top", project_, "words", "--json"}, "",
          "t = d[\"tokens\"]\nassert d[\"kind\"] == \"words\" and t[0][\"rank\"] == 1\n"
          "assert \"" +
              longToken +
              "\" in [x[\"token\"] for x in t]\n"
              "assert all(len(x[\"counts\"]) == 2 and len(x[\"probabilities\"]) == 2 for x in t)");
    // No --model is given, so this also pins multinomial as the default.
    check({"crossval", project_, "--folds", "2", "--json"}, "",
          "o = d[\"options\"]\nassert o[\"model\"] == \"multinomial\" and o[\"words\"]\n"
          "assert \"model\" not in d");
}

TEST_F(CliAgreement, CrossValidationLeavesTheProjectAndRepeats) {
    const std::string db = dir_ + "essays.db";
    const std::string before = testsupport::ReadFile(db);
    const std::string logBefore = testsupport::ReadFile(dir_ + "essays.log");
    // With TMPDIR pointing to an empty folder of the test's own, anything the folds leave behind
    // shows up there. It has to be set before the first crossval run.
    const std::string scratch = testsupport::MakeTempDir("tavolin-cli-tmp-");
    setenv("TMPDIR", scratch.c_str(), 1);

    const auto first = RunCli({"crossval", project_, "--folds", "2", "--seed", "7"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("Cross-validation, 2 folds (seed 7): Scoring Words"),
              std::string::npos)
        << first.out;
    // Two folds over 8 essays: fold 1 trains on 4 and holds out the other 4.
    EXPECT_NE(first.out.find("      1         4         4"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("   Mean  "), std::string::npos);
    EXPECT_NE(first.out.find("Agreement over all folds (8 essays)"), std::string::npos);
    // Progress goes to standard error, which leaves standard output free for the report or the
    // JSON document.
    EXPECT_NE(first.err.find("tavolin-cli: fold 2 of 2: scoring 4 held-out essays\n"),
              std::string::npos)
        << first.err;

    // The same seed must give the same report to the byte, and the --name=value form must read
    // like the separate one.
    const auto again = RunCli({"crossval", project_, "--folds=2", "--seed=7"});
    EXPECT_EQ(again.out, first.out);
    const auto json = RunCli(
        {"crossval", project_, "--folds", "2", "--seed", "7", "--json", "--model", "bernoulli"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(ParsesAsJson(json.out)) << json.out;

    // Neither the project's database and log nor the scratch folder are left changed.
    EXPECT_EQ(testsupport::ReadFile(db), before);
    EXPECT_EQ(testsupport::ReadFile(dir_ + "essays.log"), logBefore);
    EXPECT_TRUE(fs::is_empty(scratch));
    // Unset before the folder goes, so that the crossval run below isn't pointed at a missing
    // directory.
    unsetenv("TMPDIR");
    testsupport::RemoveTree(scratch);

    // One fold more than the four essays of a group, the smallest number that must be refused.
    const auto tooMany = RunCli({"crossval", project_, "--folds", "5"});
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_EQ(tooMany.err,
              "tavolin-cli: cross-validation failed: group 1 has 4 trained essays, fewer than "
              "the 5 folds (every fold needs an essay of every group)\n");
}

}  // namespace

namespace {

// The folds are the essays the project has trained: one untrained leaves the folder as it was
// but takes part no more.
TEST_F(CliAgreement, CrossValidationLeavesAnUntrainedEssayOut) {
    // Directory order is unspecified, so front() may be any essay of the group; the checks depend
    // only on how many remain.
    std::vector<std::string> garden;
    for (const auto& entry : fs::directory_iterator(dir_ + "train/1-garden/"))
        garden.push_back(entry.path().string());
    ASSERT_FALSE(garden.empty());
    const auto untrained = RunCli({"untrain", project_, garden.front(), "--yes"});
    ASSERT_EQ(untrained.status, 0) << untrained.err;
    const auto run =
        RunCli({"crossval", project_, "--folds", "2", "--seed", "7", "--html", dir_ + "cv.html"});
    ASSERT_EQ(run.status, 0) << run.err;
    // 8 trained essays less the one untrained; group 1 still has 3, enough for two folds.
    EXPECT_NE(run.out.find("Agreement over all folds (7 essays)"), std::string::npos) << run.out;
    // The report's project section counts the same essays.
    EXPECT_NE(testsupport::ReadFile(dir_ + "cv.html")
                  .find("Trained essays</th><td class=\"l\">7 (group 1: 3, group 2: 4)"),
              std::string::npos);
    // Untraining takes the essay out of the counts, not off the disk.
    EXPECT_TRUE(fs::exists(garden.front()));
}

}  // namespace
