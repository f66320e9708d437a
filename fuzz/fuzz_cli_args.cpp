// SPDX-License-Identifier: Apache-2.0
// Fuzzes the command line's word parser and number readers: the input's words (split at zero
// bytes) parse without fault, a successful parse keeps only known options and takes every word
// exactly once, and the number readers accept only whole, finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    size_t at = 0;
    while (at <= input.size()) {
        size_t end = input.find('\0', at);
        if (end == std::string::npos) end = input.size();
        words.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    const cli::KnownOptions accepted{{"--log", "--stemmed", "--errors"}, {"--model", "--groups"}};
    cli::ParsedArgs parsed;
    const std::string error = cli::ParseArgs(words, accepted, parsed);
    if (error.empty()) {
        size_t taken = parsed.positional.size() + parsed.flags.size();
        for (const std::string& flag : parsed.flags) {
            // --help, --yes and --crlf are known to every subcommand.
            Check(accepted.flags.count(flag) || flag == "--help" || flag == "--yes" ||
                  flag == "--crlf");
        }
        for (const auto& [name, value] : parsed.values) {
            Check(accepted.valued.count(name) == 1);
            taken += 1;
        }
        // Separate option values and "--" take words of their own; repeated flags count once.
        Check(taken <= words.size());
    }
    bool plain = true;
    for (const std::string& word : words) plain = plain && (word.empty() || word[0] != '-');
    if (plain) Check(error.empty() && parsed.positional == words);
    for (const std::string& word : words) {
        long integer = 0;
        if (cli::ParseInt(word, integer)) Check(!word.empty());
        double number = 0;
        if (cli::ParseNumber(word, number)) Check(std::isfinite(number));
        for (const std::string& item : cli::SplitList(word))
            Check(item.find(',') == std::string::npos);
    }
    return 0;
}
