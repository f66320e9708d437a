// SPDX-License-Identifier: Apache-2.0
// The steps every subcommand takes with its words: --help, the option check, the count of
// positional words, the token-kind word.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace cli {

struct CommandShape {
    std::string name;
    KnownOptions options;
    std::vector<std::string> positional;  // names of the required positional words
    bool moreAllowed = false;             // further positional words are taken (FILE...)
};

// Parses the words. Returns the exit status to stop with after --help (0) or a usage error (2),
// or nothing when the command goes on with `out`.
std::optional<int> ParseCommand(const CommandShape& shape, const Args& args, ParsedArgs& out);

// --model multinomial|bernoulli into `model` (left as it is without the option). Returns the
// usage error's status when the name is neither, or nothing.
std::optional<int> ModelOption(const ParsedArgs& parsed, const std::string& command,
                               int32_t& model);

// "words", "phrases", "arguments" as the token kind 1, 2, 3; 0 for anything else.
int KindNumber(const std::string& word);

}  // namespace cli
