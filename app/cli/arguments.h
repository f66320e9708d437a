// SPDX-License-Identifier: Apache-2.0
// Command-line options of one subcommand: the options it knows, parsed into flags, values and
// positional words, with the exact text of the first usage error.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace cli {

struct KnownOptions {
    std::set<std::string> flags;          // "--log": present or not
    std::set<std::string> valued;         // "--groups N" or "--groups=N"
    std::set<std::string> repeated = {};  // valued options that may come again: all kept
};

struct ParsedArgs {
    std::vector<std::string> positional;
    std::set<std::string> flags;
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> lists;  // the values of repeated options

    bool Has(const std::string& flag) const { return flags.count(flag) > 0; }
    bool HasValue(const std::string& option) const { return values.count(option) > 0; }
};

// Parses args (the words after the subcommand). "--help" (or "-h"), "--yes" and "--crlf" are
// known everywhere; "-"
// is a positional word (standard input); "--" ends the options. Returns the usage error, or an
// empty text on success.
std::string ParseArgs(const std::vector<std::string>& args, const KnownOptions& known,
                      ParsedArgs& out);

// Splits "a,b,c" at commas; an empty text gives no items.
std::vector<std::string> SplitList(const std::string& text);

// Whole-text number readers: false when the text is not exactly one number.
bool ParseInt(const std::string& text, long& value);
bool ParseNumber(const std::string& text, double& value);

}  // namespace cli
