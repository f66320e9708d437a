// SPDX-License-Identifier: Apache-2.0
// The base of every test fixture that runs the program's code on files: the process's private
// ODBC files (never the machine's own), a fresh folder of the test's own, and a fresh settings
// folder, so that no test reads or writes the user's recent projects or window places.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "support/odbc_env.h"

namespace testsupport {

// Base is ::testing::Test, or ::testing::TestWithParam<...> for a parameterised suite.
template <class Base = ::testing::Test>
class IsolatedTest : public Base {
  protected:
    void SetUp() override {
        env_ = &SharedOdbcEnv();
        std::string suite =
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        std::replace(suite.begin(), suite.end(), '/', '-');
        dir_ = MakeTempDir("tavolin-" + suite + "-");
        settings_ = MakeTempDir("tavolin-settings-");
        setenv("TAVOLIN_SETTINGS_DIR", settings_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TAVOLIN_SETTINGS_DIR");
        RemoveTree(settings_);
        RemoveTree(dir_);
    }

  public:
    OdbcEnv& Env() { return *env_; }

    std::string dir_;       // the test's own folder; ends with "/"
    std::string settings_;  // what TAVOLIN_SETTINGS_DIR names; ends with "/"

  private:
    OdbcEnv* env_ = nullptr;
};

}  // namespace testsupport
