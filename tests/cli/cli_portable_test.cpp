// SPDX-License-Identifier: Apache-2.0
// Projects that move and essays that lie anywhere: a project moved to another folder is
// relinked and then scores, trains and untrains there; an exported project imported under a
// fresh home gives the same reports; `score files` scores nested folders with ids; `edit`
// changes only the values given.
#include <cstdlib>
#include <regex>

#include "cli/cli_project.h"

namespace {

using clitest::CliProject;
using clitest::Expected;
using clitest::RunCli;
namespace fs = std::filesystem;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The CSV rows of a log without its header, each with its CR LF.
std::vector<std::string> Rows(const std::string& csv) {
    std::vector<std::string> rows;
    for (size_t at = csv.find("\r\n") + 2; at < csv.size();) {
        const size_t end = csv.find("\r\n", at) + 2;
        rows.push_back(csv.substr(at, end - at));
        at = end;
    }
    return rows;
}

class CliPortable : public CliProject {
  protected:
    void TearDown() override {
        for (const std::string& dir : extra_) testsupport::RemoveTree(dir);
        CliProject::TearDown();
    }
    std::string TempDir(const std::string& prefix) {
        extra_.push_back(testsupport::MakeTempDir(prefix));
        return extra_.back();
    }
    std::vector<std::string> extra_;
};

// A project file of an older build (absolute folders) moved with its folder to a path of
// another machine: refused until relinked, then whole.
TEST_F(CliPortable, MovedProjectScoresTrainsAndUntrainsAfterRelink) {
    NewAndTrain();
    const std::string tvl = testsupport::ReadFile(project_);
    testsupport::WriteFile(
        project_, Replaced(Replaced(tvl, "=./", "=" + dir_), "=corpus/", "=" + dir_ + "corpus/"));
    const std::string moved = TempDir("tavolin-elsewhere-") + "home/ann/essays/";
    fs::create_directories(moved);
    fs::rename(dir_, moved);
    fs::create_directories(dir_);  // for the fixture's clean-up
    const std::string project = moved + "essays.tvl";

    const auto before = RunCli({"score", project, "trial"});
    EXPECT_EQ(before.status, 1);
    EXPECT_NE(before.err.find("tavolin-cli relink " + project), std::string::npos) << before.err;

    const auto relinked = RunCli({"relink", project});
    ASSERT_EQ(relinked.status, 0) << relinked.err;
    EXPECT_NE(relinked.out.find("Data source essays now names " + moved + "essays.db"),
              std::string::npos)
        << relinked.out;
    EXPECT_NE(relinked.out.find("8 trained file records moved"), std::string::npos) << relinked.out;
    // Written relative again, with the same lines as a new project's.
    EXPECT_EQ(testsupport::ReadFile(project), tvl);

    const auto scored = RunCli({"score", project, "trial"});
    EXPECT_EQ(scored.status, 0) << scored.err;
    EXPECT_EQ(scored.out, Expected("score_trial.txt"));
    // Nothing is trained twice: the records name the files where they now lie.
    const auto again = RunCli({"train", project, "words"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out,
              "\nTraining group 1 words 0 files completed\n\n"
              "Training group 2 words 0 files completed\n");
    const auto untrained = RunCli({"untrain", project, moved + "corpus/train/1-garden/g01.txt"});
    EXPECT_EQ(untrained.status, 0) << untrained.err;
    EXPECT_EQ(untrained.out, "\n 1 files removed\n");
}

TEST_F(CliPortable, ExportImportIntoAFreshHomeGivesEqualReports) {
    NewAndTrain();
    const auto scored = RunCli({"score", project_, "trial"});
    const auto stats = RunCli({"stats", project_});
    const std::string exported = TempDir("tavolin-export-") + "essays-export";
    const auto out = RunCli({"export", project_, exported});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_TRUE(fs::exists(exported + "/essays.db"));
    EXPECT_TRUE(fs::exists(exported + "/corpus/train/2-computer/c04.txt"));
    EXPECT_EQ(RunCli({"export", project_, exported}).status, 1);  // not empty

    // Another machine: a fresh home with its own ODBC data sources, the original gone.
    const std::string home = TempDir("tavolin-fresh-home-");
    testsupport::WriteFile(home + "odbc.ini", "");
    const std::string saved[] = {std::getenv("ODBCINI"), std::getenv("HOME"),
                                 std::getenv("TAVOLIN_SETTINGS_DIR")};
    setenv("ODBCINI", (home + "odbc.ini").c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("TAVOLIN_SETTINGS_DIR", home.c_str(), 1);
    testsupport::RemoveTree(dir_);
    fs::create_directories(dir_);

    const std::string dest = home + "projects/essays/";
    const auto imported = RunCli({"import", exported, dest});
    EXPECT_EQ(imported.status, 0) << imported.err;
    const std::string project = dest + "essays.tvl";
    const auto scoredThere = RunCli({"score", project, "trial"});
    EXPECT_EQ(scoredThere.status, 0) << scoredThere.err;
    EXPECT_EQ(scoredThere.out, scored.out);
    const std::regex stamp("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    EXPECT_EQ(std::regex_replace(RunCli({"stats", project}).out, stamp, "T"),
              std::regex_replace(stats.out, stamp, "T"));
    EXPECT_EQ(RunCli({"untrain", project, dest + "corpus/train/1-garden/g01.txt"}).status, 0);

    setenv("ODBCINI", saved[0].c_str(), 1);
    setenv("HOME", saved[1].c_str(), 1);
    setenv("TAVOLIN_SETTINGS_DIR", saved[2].c_str(), 1);
}

// Imported on the same machine while the original still lies in its place: the copy gets a
// data source of its own, and the two databases stay apart.
TEST_F(CliPortable, ImportBesideTheOriginalGetsADataSourceOfItsOwn) {
    NewAndTrain();
    const auto scored = RunCli({"score", project_, "trial"});
    const std::string exported = TempDir("tavolin-export-") + "essays-export";
    ASSERT_EQ(RunCli({"export", project_, exported}).status, 0);
    const std::string dest = TempDir("tavolin-copy-") + "essays/";
    const auto imported = RunCli({"import", exported, dest});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(clitest::Has(imported.out, "Data source essays-")) << imported.out;
    EXPECT_TRUE(clitest::Has(imported.out, "now names " + dest + "essays.db\n")) << imported.out;
    const std::string copy = dest + "essays.tvl";
    EXPECT_EQ(RunCli({"score", copy, "trial"}).out, scored.out);
    EXPECT_EQ(RunCli({"untrain", copy, dest + "corpus/train/1-garden/g01.txt"}).status, 0);
    EXPECT_EQ(RunCli({"score", project_, "trial"}).out, scored.out);
    // The essay untrained from the copy is still trained in the original.
    EXPECT_EQ(RunCli({"train", copy, "words"}).out,
              "\nTraining group 1 words 1 files completed\n\n"
              "Training group 2 words 0 files completed\n");
    EXPECT_EQ(RunCli({"train", project_, "words"}).out,
              "\nTraining group 1 words 0 files completed\n\n"
              "Training group 2 words 0 files completed\n");
    // Relinking again finds its own data source and changes nothing.
    const auto again = RunCli({"relink", copy});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(clitest::Has(again.out, "0 trained file records moved")) << again.out;
}

TEST_F(CliPortable, ScoreFilesGivesOneRowPerEssayWithIds) {
    NewAndTrain();
    const std::string in = dir_ + "incoming/";
    fs::create_directories(in + "a");
    fs::create_directories(in + "b/c");
    fs::copy_file(dir_ + "corpus/new/n01.txt", in + "a/x.txt");
    fs::copy_file(dir_ + "corpus/new/n02.txt", in + "b/c/y.txt");
    fs::copy_file(dir_ + "corpus/new/n02.txt", in + "b/notes.md");

    const auto all = RunCli({"score", project_, "files", in});
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> rows = Rows(all.out);
    ASSERT_EQ(rows.size(), 3u) << all.out;
    EXPECT_EQ(all.out.substr(0, all.out.find("\r\n")),
              "\"file\",\"what\",\"group\",\"pred_grp\",\"prob_1\",\"prob_2\",\"prob_3\","
              "\"prob_4\",\"prob_5\",\"Model\",\"Stemmed\",\"StopWords\",\"CommonWords\","
              "\"Words\",\"Phrases\",\"path\",\"id\"");
    EXPECT_NE(rows[0].find(",\"" + in + "a/x.txt\",\"a/x.txt\"\r\n"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find(",\"b/c/y.txt\"\r\n"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find(",\"b/notes.md\"\r\n"), std::string::npos) << rows[2];

    // The same essays scored as the project's new essays give the same columns.
    ASSERT_EQ(RunCli({"score", project_, "new"}).status, 0);
    const std::vector<std::string> logged = Rows(testsupport::ReadFile(dir_ + "essaysnew.csv"));
    ASSERT_EQ(logged.size(), 2u);
    const std::string logBefore = testsupport::ReadFile(dir_ + "essaysnew.csv");
    const auto chosen =
        RunCli({"score", project_, "files", in, "--glob", "*.txt", "--csv", dir_ + "out.csv"});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    const std::vector<std::string> written = Rows(testsupport::ReadFile(dir_ + "out.csv"));
    ASSERT_EQ(written.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string bare = logged[i].substr(logged[i].find(','));
        EXPECT_EQ(written[i].substr(written[i].find(','), bare.size() - 2),
                  bare.substr(0, bare.size() - 2));
    }
    EXPECT_EQ(testsupport::ReadFile(dir_ + "essaysnew.csv"), logBefore);
    // "--csv -" writes the same table to standard output, and no file named "-".
    const auto piped = RunCli({"score", project_, "files", in, "--glob", "*.txt", "--csv", "-"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, testsupport::ReadFile(dir_ + "out.csv"));
    EXPECT_FALSE(fs::exists(dir_ + "-"));
    EXPECT_EQ(RunCli({"score", project_, "files", in, "--csv", "-", "--json"}).status, 2);
    // A name in ISO-8859-1 comes out as UTF-8 (the byte read as Latin-1), as in the JSON.
    const std::string latin = dir_ + "latin/";
    fs::create_directories(latin);
    testsupport::WriteFile(latin + "caf\xe9.txt", "garden roses tulips");
    const auto named = RunCli({"score", project_, "files", latin, "--csv", "-"});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("\"caf\xc3\xa9.txt\","), std::string::npos) << named.out;
    EXPECT_NE(named.out.find(",\"" + latin + "caf\xc3\xa9.txt\",\"caf\xc3\xa9.txt\"\r\n"),
              std::string::npos)
        << named.out;
    EXPECT_EQ(named.out.find('\xe9'), std::string::npos);

    const auto fromStdin = RunCli({"score", project_, "files", "-", "--json"}, "garden roses");
    EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_NE(fromStdin.out.find("\"what\": \"files\""), std::string::npos) << fromStdin.out;
    EXPECT_NE(fromStdin.out.find("\"id\": \"-\""), std::string::npos) << fromStdin.out;
    EXPECT_EQ(RunCli({"score", project_, "files", dir_ + "nowhere"}).status, 1);
}

TEST_F(CliPortable, EditChangesOnlyTheValuesGiven) {
    ASSERT_EQ(New().status, 0);
    const std::string before = testsupport::ReadFile(project_);
    // A mistyped folder is refused unless it is to be made.
    EXPECT_EQ(RunCli({"edit", project_, "--trial-folder", "2=" + dir_ + "other"}).status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "other"));
    EXPECT_EQ(testsupport::ReadFile(project_), before);
    const auto edited = RunCli({"edit", project_, "--priors", "1,3", "--rare", "20",
                                "--trial-folder", "2=" + dir_ + "other", "--create-folders"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    std::string expected = Replaced(before, "priors1=.5", "priors1=.25");
    expected = Replaced(expected, "priors2=.5", "priors2=.75");
    expected = Replaced(expected, "rare= 40", "rare= 20");
    expected = Replaced(expected, "path2trial2=corpus/trial/2-computer/", "path2trial2=other/");
    EXPECT_EQ(testsupport::ReadFile(project_), expected);
    EXPECT_TRUE(fs::is_directory(dir_ + "other"));

    const auto bad = RunCli({"edit", project_, "--train-folder", "3=" + dir_ + "x"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(
        bad.err.substr(0, bad.err.find('\n')),
        "tavolin-cli edit: --train-folder needs G=DIR with G from 1 to 2, not '3=" + dir_ + "x'");
    EXPECT_EQ(testsupport::ReadFile(project_), expected);
}

}  // namespace
