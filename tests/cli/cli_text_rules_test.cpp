// SPDX-License-Identifier: Apache-2.0
// A project under the unicode rules through the real program: documents and texts in other
// encodings are trained as their words, unreadable documents are named and not counted, the
// reports name the rules, and the rules cannot change once something is trained.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_project.h"

namespace {

using clitest::Has;
using clitest::RunCli;
namespace fs = std::filesystem;

const std::string kDocuments = TEST_FIXTURES_DIR "/documents/";

class CliTextRules : public testing::Test {
  protected:
    void SetUp() override {
        const auto& env = testsupport::SharedOdbcEnv();
        setenv("TAVOLIN_SETTINGS_DIR", env.Dir().c_str(), 1);
        dir_ = testsupport::MakeTempDir("tavolin-cli-text-");
        for (const char* folder : {"t1", "t2", "r1", "r2"}) fs::create_directories(dir_ + folder);
        for (const char* name : {"essay.docx", "essay.odt", "essay.pdf", "essay.html",
                                 "encrypted.pdf", "truncated.docx", "old.doc"}) {
            fs::copy_file(kDocuments + name, dir_ + "t1/" + name);
        }
        // UTF-16 with its mark, and Windows-1252 without one.
        testsupport::WriteFile(dir_ + "t2/utf16.txt",
                               std::string("\xFF\xFE\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42"
                                           "\x04 \0\x3C\x04\x38\x04\x40\x04\x43\x04",
                                           24));
        testsupport::WriteFile(dir_ + "t2/cp1252.txt",
                               "Caf\xE9 \x93Gr\xFC\xDF\x65\x94 aus Stra\xDF\x62urg\n");
        project_ = dir_ + "p.tvl";
        const auto created =
            RunCli({"new", project_, "--groups", "2", "--train", dir_ + "t1," + dir_ + "t2",
                    "--trial", dir_ + "r1," + dir_ + "r2", "--language", "german"});
        ASSERT_EQ(created.status, 0) << created.err;
    }
    void TearDown() override { testsupport::RemoveTree(dir_); }

    std::string dir_;
    std::string project_;
};

TEST_F(CliTextRules, DocumentsAndEncodingsTrainAsTheirWords) {
    const auto trained = RunCli({"train", project_, "words"});
    EXPECT_EQ(trained.status, 1);  // three documents could not be read
    const std::string said = trained.out + trained.err;
    for (const char* name : {"encrypted.pdf", "truncated.docx", "old.doc"})
        EXPECT_TRUE(Has(said, std::string("): ") + dir_ + "t1/" + name)) << said;
    EXPECT_FALSE(Has(said, "essay.docx")) << said;

    const auto stats = RunCli({"stats", project_});
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_TRUE(Has(stats.out, "Text rules: unicode, language german")) << stats.out;
    // Four readable documents in group 1, both texts in group 2.
    EXPECT_TRUE(Has(stats.out, "                  6        4        2")) << stats.out;

    // The tokens as written, in every list.
    const auto top = RunCli({"top", project_, "words"});
    for (const char* word : {"straße", "grüßen", "äpfel", "привет", "café", "straßburg"})
        EXPECT_TRUE(Has(top.out, word)) << word << "\n" << top.out;
    const auto one = RunCli({"score", project_, "one", kDocuments + "essay.docx"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(Has(one.out, "belongs in group 1")) << one.out;
    EXPECT_TRUE(Has(one.out, "straße")) << one.out;  // the essay as its text, not its zip
    const auto refused = RunCli({"score", project_, "one", kDocuments + "old.doc"});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(Has(refused.err, "old binary Word")) << refused.err;
}

TEST_F(CliTextRules, RulesCannotChangeOnceTrained) {
    EXPECT_EQ(RunCli({"edit", project_, "--language", "french"}).status, 0);
    ASSERT_EQ(RunCli({"edit", project_, "--language", "german"}).status, 0);
    RunCli({"train", project_, "words"});
    const auto refused = RunCli({"edit", project_, "--language", "french"});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(Has(refused.out + refused.err, "cannot change while essays are trained"))
        << refused.err;
    const auto bytes =
        RunCli({"new", dir_ + "q.tvl", "--groups", "2", "--train", dir_ + "t1," + dir_ + "t2",
                "--trial", dir_ + "r1," + dir_ + "r2", "--text", "bytes", "--language", "german"});
    EXPECT_EQ(bytes.status, 2) << bytes.err;
}

}  // namespace
