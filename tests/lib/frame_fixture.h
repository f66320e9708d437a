// SPDX-License-Identifier: Apache-2.0
// Shared fixture of the odelix frame and diagnostics tests: a private ODBC configuration, a
// temporary folder for trace files, and small readers of the error stack.
#pragma once

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "odelix.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"

class FrameTest : public testsupport::IsolatedTest<> {
  protected:
    std::string Path(const std::string& name) const { return dir_ + name; }

    // Starts tracing into a fresh file of the temp folder; options 20/21 as given.
    std::string StartTrace(int32_t mode = 2, bool stamps = false, bool indent = false) {
        std::string file = Path("trace.log");
        EXPECT_EQ(SQL_SetOptionStr(-19, file), 0);
        SQL_SetOptionSInt(20, stamps ? -1 : 0);
        SQL_SetOptionSInt(21, indent ? -1 : 0);
        EXPECT_EQ(SQL_Trace(mode), 0);
        return file;
    }

    // Lines of a trace file, split at CR LF.
    static std::vector<std::string> Lines(const std::string& file) {
        std::string text = testsupport::ReadFile(file);
        std::vector<std::string> lines;
        size_t at = 0, end;
        while ((end = text.find("\r\n", at)) != std::string::npos) {
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        EXPECT_EQ(at, text.size()) << "every line ends with CR LF";
        return lines;
    }
};
