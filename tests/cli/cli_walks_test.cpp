// SPDX-License-Identifier: Apache-2.0
// Walks through essay folders say what they did not read: a subfolder that cannot be listed, a
// FIFO or a device in a folder, and text of 16-bit units are named, and the run is not done.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/cli_project.h"

namespace {

using clitest::CliProject;
using clitest::CliResult;
using clitest::Has;
using clitest::RunCli;
using clitest::RunCliVia;
namespace fs = std::filesystem;

// "hello world" and more in UTF-16 little-endian, with its byte order mark.
std::string Utf16(const std::string& ascii) {
    std::string out = "\xff\xfe";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST_F(CliProject, ScoringAFolderNamesWhatItCouldNotRead) {
    NewAndTrain();
    const std::string folder = dir_ + "many/";
    for (const char* sub : {"a/", "b/", "c/"}) {
        fs::create_directories(folder + sub);
        fs::copy(dir_ + "corpus/new", folder + sub, fs::copy_options::recursive);
    }
    ASSERT_EQ(::mkfifo((folder + "a/pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", folder + "a/device");
    // The walk runs as a user who may not list b/ (root may list anything).
    ::chmod((folder + "b").c_str(), 0);
    const std::string all = "chmod -R a+rwX \"" + dir_ + "\" \"" +
                            testsupport::SharedOdbcEnv().Dir() + "\" && chmod 0 \"" + folder +
                            "b\"";
    ASSERT_EQ(std::system(all.c_str()), 0);
    ::chmod(dir_.c_str(), 0777);
    const CliResult run =
        RunCliVia({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"},
                  {"score", project_, "files", folder, "--csv", dir_ + "scores.csv"});
    ::chmod((folder + "b").c_str(), 0755);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(
        Has(run.err, "not scored (the folder cannot be read: Permission denied): " + folder + "b"))
        << run.err;
    EXPECT_TRUE(Has(run.err, "not scored (not a regular file): " + folder + "a/pipe")) << run.err;
    EXPECT_TRUE(Has(run.err, "not scored (not a regular file): " + folder + "a/device")) << run.err;
    // What could be read was: the essays of a/ and c/, after b/.
    const size_t essays =
        std::distance(fs::directory_iterator(dir_ + "corpus/new"), fs::directory_iterator());
    EXPECT_TRUE(Has(run.err, "scored " + std::to_string(2 * essays) + " essays into")) << run.err;
}

TEST_F(CliProject, TextOfSixteenBitUnitsIsNamedAndNeverTrainedEmpty) {
    ASSERT_EQ(New().status, 0);
    const std::string group = dir_ + "corpus/train/1-garden/";
    const std::string wide = group + "wide.txt";
    testsupport::WriteFile(wide, Utf16("the garden roses need water and compost every week"));
    ASSERT_EQ(::mkfifo((group + "pipe").c_str(), 0600), 0);
    const CliResult train = RunCli({"train", project_, "words"});
    EXPECT_EQ(train.status, 1) << train.out << train.err;
    EXPECT_TRUE(Has(train.out, "Not read (UTF-16 text, which is not read as 8-bit text): " + wide))
        << train.out;
    EXPECT_TRUE(Has(train.out, "Not read (not a regular file): " + group + "pipe")) << train.out;
    const CliResult score = RunCli({"score", project_, "files", wide});
    EXPECT_EQ(score.status, 1);
    EXPECT_TRUE(
        Has(score.err, "not scored (UTF-16 text, which is not read as 8-bit text): " + wide))
        << score.err;
}

}  // namespace
