// SPDX-License-Identifier: Apache-2.0
// The command-line tests' project: the small fixture corpus copied into a temporary folder,
// with the private ODBC configuration and settings folder, and the steps most tests start with.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/cli_runner.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"

namespace clitest {

inline const std::string kFixtures = TEST_FIXTURES_DIR "/cli/";

// Whether `text` holds `part`: messages and reports are checked for what they must say.
inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline std::string Expected(const std::string& name) {
    return testsupport::ReadFile(kFixtures + "expected/" + name);
}

class CliProject : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        std::filesystem::create_directories(dir_ + "corpus");
        for (const char* part : {"train", "trial", "new"}) {
            std::filesystem::copy(kFixtures + part, dir_ + "corpus/" + part,
                                  std::filesystem::copy_options::recursive);
        }
        project_ = dir_ + "essays.tvl";
    }

    clitest::CliResult New() {
        const std::string c = dir_ + "corpus/";
        return RunCli({"new", project_, "--groups", "2", "--train",
                       c + "train/1-garden," + c + "train/2-computer", "--trial",
                       c + "trial/1-garden," + c + "trial/2-computer", "--new", c + "new", "--text",
                       "bytes"});
    }
    void NewAndTrain() {
        ASSERT_EQ(New().status, 0);
        ASSERT_EQ(RunCli({"train", project_, "words"}).status, 0);
    }

    std::string project_;
};

}  // namespace clitest
