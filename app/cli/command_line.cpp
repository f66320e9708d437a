// SPDX-License-Identifier: Apache-2.0
#include "cli/command_line.h"

#include <cstdio>

#include "cli/exit_codes.h"
#include "cli/report_output.h"
#include "cli/usage.h"
#include "text/store_numbers.h"

namespace cli {

// Turns a subcommand's words into parsed options and positional words, and gives back either an
// exit status to stop with or nullopt to carry on. An option error is held until the words have
// been scanned for help, and the positional count is checked last. ModelOption reads the
// ParsedArgs filled here, so it comes after ParseCommand.
std::optional<int> ParseCommand(const CommandShape& shape, const Args& args, ParsedArgs& out) {
    const std::string error = ParseArgs(args, shape.options, out);
    // Help wins over any error in the other words.
    bool help = false;
    for (const std::string& word : args) {
        // Scanning stops at "--", so a "-h" behind it does not ask for help.
        if (word == "--") break;
        help = help || word == "--help" || word == "-h";
    }
    if (help) {
        std::fputs(CommandHelp(shape.name).c_str(), stdout);
        return kExitOk;
    }
    if (!error.empty()) return UsageError(shape.name, error);
    SetReportLineEnds(out.Has("--crlf"));
    const size_t need = shape.positional.size();
    if (out.positional.size() < need) {
        // The count given is also the index of the first missing name: with two required and one
        // given, positional[1] is named.
        return UsageError(shape.name, "missing " + shape.positional[out.positional.size()]);
    }
    if (out.positional.size() > need && !shape.moreAllowed) {
        return UsageError(shape.name, "unexpected argument '" + out.positional[need] + "'");
    }
    return std::nullopt;
}

std::optional<int> ModelOption(const ParsedArgs& parsed, const std::string& command,
                               int32_t& model) {
    if (!parsed.HasValue("--model")) return std::nullopt;
    const std::string& name = parsed.values.at("--model");
    if (name != "multinomial" && name != "bernoulli") {
        return UsageError(command, "--model is multinomial or bernoulli, not '" + name + "'");
    }
    model = name == "bernoulli" ? tav::kModelBernoulli : tav::kModelMultinomial;
    return std::nullopt;
}

int KindNumber(const std::string& word) {
    if (word == "words") return 1;
    if (word == "phrases") return 2;
    if (word == "arguments") return 3;
    return 0;
}

}  // namespace cli
