// SPDX-License-Identifier: Apache-2.0
// Essays whose folders moved are the essays trained before: training them again under their
// new paths counts nothing twice, and untraining finds them there.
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

class CliMoves : public CliProject {
  protected:
    // The statistics report without its time stamp line.
    std::string Counts() {
        const std::string stats = RunCli({"stats", project_}).out;
        return stats.substr(stats.find('\n'));
    }
};

TEST_F(CliMoves, AMovedCorpusIsNeverCountedAgain) {
    NewAndTrain();
    ASSERT_EQ(RunCli({"train", project_, "phrases"}).status, 0);
    const std::string before = Counts();
    fs::rename(dir_ + "corpus", dir_ + "corpus2");
    const std::string c = dir_ + "corpus2/";
    const CliResult edit =
        RunCli({"edit", project_, "--train-folder", "1=" + c + "train/1-garden/", "--train-folder",
                "2=" + c + "train/2-computer/", "--trial-folder", "1=" + c + "trial/1-garden/",
                "--trial-folder", "2=" + c + "trial/2-computer/", "--new", c + "new/"});
    ASSERT_EQ(edit.status, 0) << edit.out << edit.err;

    const CliResult words = RunCli({"train", project_, "words"});
    EXPECT_EQ(words.status, 0) << words.out << words.err;
    EXPECT_TRUE(Has(words.out, "were trained before under a path that is gone")) << words.out;
    EXPECT_EQ(Counts(), before);
    // The records now name the new paths: phrases, trained already, are not counted again.
    const CliResult phrases = RunCli({"train", project_, "phrases"});
    EXPECT_EQ(Counts(), before) << phrases.out;

    // An essay is taken out under its new path, once.
    const std::string essay = c + "train/1-garden/g01.txt";
    const CliResult untrain = RunCli({"untrain", project_, essay});
    EXPECT_EQ(untrain.status, 0) << untrain.out << untrain.err;
    EXPECT_TRUE(Has(untrain.out, " 1 files removed")) << untrain.out;
    EXPECT_NE(Counts(), before);
    ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    ASSERT_EQ(RunCli({"train", project_, "phrases"}).status, 0);
    EXPECT_EQ(Counts(), before);
}

// A copy of an essay that is still where it was trained is another essay of the set, counted
// on its own as it always was.
TEST_F(CliMoves, ACopyBesideTheOriginalIsCountedOnItsOwn) {
    NewAndTrain();
    const std::string group = dir_ + "corpus/train/1-garden/";
    fs::copy_file(group + "g01.txt", group + "g01-copy.txt");
    const CliResult words = RunCli({"train", project_, "words"});
    EXPECT_EQ(words.status, 0) << words.out << words.err;
    EXPECT_TRUE(Has(words.out, "Training group 1 words 1 files completed")) << words.out;
    EXPECT_FALSE(Has(words.out, "path that is gone")) << words.out;
}

}  // namespace
