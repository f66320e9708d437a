// SPDX-License-Identifier: Apache-2.0
#include "cli/arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace cli {

// Reads a word list once from left to right and sorts it into flags, single values, repeated lists
// and positional words, stopping with a message at the first word that breaks a rule. What was
// read before that word stays in out. The option names come from the caller's sets, apart from
// three built-in flags. Values are kept as raw text; turning them into lists or numbers is a later
// step, for which the other functions here serve.
std::string ParseArgs(const std::vector<std::string>& args, const KnownOptions& known,
                      ParsedArgs& out) {
    out = ParsedArgs{};
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (optionsEnded || word == "-" || word.rfind("-", 0) != 0) {
            out.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = word == "-h" ? "--help" : word;
        std::string value;
        bool inlineValue = false;
        // The first '=' splits the word, so "--train-folder=1=/a" gives the name "--train-folder"
        // and the value "1=/a".
        if (size_t eq = word.find('='); eq != std::string::npos) {
            name = word.substr(0, eq);
            value = word.substr(eq + 1);
            inlineValue = true;
        }
        if (name == "--help" || name == "--yes" || name == "--crlf" || known.flags.count(name)) {
            if (inlineValue) return "option '" + name + "' takes no value";
            out.flags.insert(name);
        } else if (known.valued.count(name) || known.repeated.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) return "option '" + name + "' needs a value";
                // The next word is taken whatever it looks like: "--seed -3" stores "-3". Moving i
                // on keeps the loop from reading it again as an option.
                value = args[++i];
            }
            if (known.repeated.count(name)) {
                out.lists[name].push_back(value);
                continue;
            }
            if (out.values.count(name)) return "option '" + name + "' given twice";
            out.values[name] = value;
        } else {
            return "unknown option '" + name + "'";
        }
    }
    return {};
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // At the last item comma is npos, and substr cuts the oversized count at the end of the
        // text. "a,,b" gives three items with an empty middle one, and "a," gives "a" and an empty
        // item.
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

bool ParseInt(const std::string& text, long& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // errno catches a number too large for long, and the end test catches "12x", where reading
    // stops at 'x'. value is overwritten even when the result is false.
    return errno == 0 && *end == '\0';
}

bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod reads "inf" and "nan" without an error, so the finite test is what refuses them.
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

}  // namespace cli
