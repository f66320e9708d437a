// SPDX-License-Identifier: Apache-2.0
// Choosing a project's text rules from the texts a user gives (the project dialog's boxes,
// the command line's options): the checks they must pass, the languages on offer, and the
// line that names them in reports.
#pragma once

#include <string>
#include <vector>

#include "text/text_rules.h"

namespace tav {

inline constexpr char kUnicodeRulesName[] = "unicode";
inline constexpr char kBytesRulesName[] = "bytes";

// The languages a project may choose: the designed English first, then Snowball's others.
std::vector<std::string> OfferedLanguages();

// Fills `rules` from the texts ("" takes the default: unicode rules, English, the language's
// own list, Windows-1252) and loads the stop-word list. Returns why they cannot be had: an
// unknown rule set, language or encoding, an unreadable list, or a language, list or encoding
// asked of the byte rules (they know English and the designed list only).
std::string ChooseTextRules(const std::string& rulesName, const std::string& language,
                            const std::string& stopWordFile, const std::string& encoding,
                            TextRules& rules);

// Whether two rule sets make different tokens of the same essay.
bool TokensDiffer(const TextRules& a, const TextRules& b);

// "Text rules: unicode, language german (stop words: 231, installed list)" for the reports.
std::string TextRulesLine(const TextRules& rules);

inline constexpr char kTextRulesTrained[] =
    "The text rules, language and stop words cannot change while essays are trained: the "
    "tokens already counted were made by the old ones. Erase the training first (Options: "
    "Erase Words, Erase Word Pairs, Erase Arguments), then change them.";

}  // namespace tav
