// SPDX-License-Identifier: Apache-2.0
// Runs the real tavolin-cli program for the tests: arguments, standard input, and what comes
// back on standard output, standard error and as exit status.
#pragma once

#include <string>
#include <vector>

namespace clitest {

struct CliResult {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs tavolin-cli with `args`, feeding `input` to its standard input. The environment (the
// private ODBC configuration among it) is inherited.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = {});

// Runs tavolin-cli through another command: `via` followed by the program's path and `args`
// (for example {"sh", "-c", "exec \"$0\" \"$@\" </dev/zero"}).
CliResult RunCliVia(const std::vector<std::string>& via, const std::vector<std::string>& args,
                    const std::string& input = {});

// Runs tavolin-cli on a pseudo-terminal, so that standard output and standard error are a
// terminal; returns everything the terminal received.
CliResult RunCliOnTerminal(const std::vector<std::string>& args);

}  // namespace clitest
