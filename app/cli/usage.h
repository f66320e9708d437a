// SPDX-License-Identifier: Apache-2.0
// The help texts of tavolin-cli and its subcommands, and the one way a usage error is reported
// (standard error, exit status 2).
#pragma once

#include <string>

namespace cli {

// The synopsis of every subcommand (tavolin-cli --help).
std::string GeneralHelp();

// The help of one subcommand; empty for an unknown name.
std::string CommandHelp(const std::string& command);

// Writes "tavolin-cli COMMAND: ERROR" and a hint to standard error; returns kExitUsage.
int UsageError(const std::string& command, const std::string& error);

}  // namespace cli
