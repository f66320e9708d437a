// SPDX-License-Identifier: Apache-2.0
// A file an output option names is never one of the project's own (its database, project file,
// log, kept scoring rows) nor an essay being scored: such a name is refused before anything is
// written, and the file stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/cli_project.h"

namespace {

using clitest::CliProject;
using clitest::CliResult;
using clitest::Has;
using clitest::RunCli;
namespace fs = std::filesystem;

TEST_F(CliProject, OutputOntoTheProjectsOwnFilesIsRefused) {
    NewAndTrain();
    ASSERT_EQ(RunCli({"score", project_, "trial"}).status, 0);  // keeps its rows beside the db
    const std::string db = dir_ + "essays.db";
    const std::string essay = dir_ + "corpus/new/n01.txt";
    std::string rows;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        if (entry.path().extension() == ".rows") rows = entry.path().string();
    }
    const std::string newFolder = dir_ + "corpus/new";
    const struct {
        std::string file;
        std::vector<std::string> args;
        const char* what;
    } cases[] = {
        {db, {"score", project_, "files", newFolder, "--csv", db}, "the project's database"},
        {db, {"crossval", project_, "--html", db}, "the project's database"},
        {project_, {"score", project_, "files", newFolder, "--csv", project_}, "the project file"},
        {project_, {"report", project_, "--html", project_}, "the project file"},
        {dir_ + "essays.log",
         {"report", project_, "--html", dir_ + "./essays.log"},
         "the project's log"},
        {rows,
         {"crossval", project_, "--html", rows},
         "a file the project's database keeps beside it"},
        {essay, {"score", project_, "files", newFolder, "--csv", essay}, "an essay being scored"},
    };
    for (const auto& c : cases) {
        if (c.file.empty()) continue;
        const std::string before = testsupport::ReadFile(c.file);
        const CliResult run = RunCli(c.args);
        EXPECT_EQ(run.status, 1) << c.args[0] << " " << c.file << run.out << run.err;
        EXPECT_TRUE(Has(run.err, "refusing to write " + c.args.back() + ": it is " + c.what))
            << run.err;
        EXPECT_EQ(testsupport::ReadFile(c.file), before) << c.file;
    }
    EXPECT_FALSE(rows.empty());
    // Another name in the project folder is written as before.
    const CliResult csv =
        RunCli({"score", project_, "files", newFolder, "--csv", dir_ + "scores.csv"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(RunCli({"stats", project_}).status, 0);
}

// New files a killed run left beside the scoring log and the kept rows are removed by the next
// run, which writes its own whatever their names.
TEST_F(CliProject, FilesAKilledRunLeftAreRemovedByTheNext) {
    NewAndTrain();
    ASSERT_EQ(RunCli({"score", project_, "trial"}).status, 0);
    std::string rows;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        if (entry.path().extension() == ".rows") rows = entry.path().string();
    }
    ASSERT_FALSE(rows.empty());
    const std::string log = dir_ + "essays.csv";
    const std::vector<std::string> left = {log + ".new-4242", log + ".new-Ab12Cd",
                                           rows + ".new-4242", rows + ".new-Ab12Cd"};
    for (const std::string& file : left) testsupport::WriteFile(file, "left by a killed run");
    fs::remove(rows);
    const CliResult run = RunCli({"score", project_, "trial", "--log"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(log));
    EXPECT_TRUE(fs::exists(rows));
    for (const std::string& file : left) EXPECT_FALSE(fs::exists(file)) << file;
}

// An export into one of the project's essay folders would copy itself into itself.
TEST_F(CliProject, ExportIntoAnEssayFolderIsRefused) {
    NewAndTrain();
    const std::string group = dir_ + "corpus/train/1-garden/";
    const std::string inside = group + "export/";
    const CliResult run = RunCli({"export", project_, inside});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "lies inside the project's essay folder")) << run.err;
    EXPECT_FALSE(fs::exists(inside));
    const CliResult beside = RunCli({"export", project_, dir_ + "export/"});
    EXPECT_EQ(beside.status, 0) << beside.err;
}

}  // namespace
