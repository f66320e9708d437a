// SPDX-License-Identifier: Apache-2.0
// The tokenizer: turns one essay's bytes into the words and phrases that the token tables count,
// unstemmed (table run1) or stemmed (table stem), and writes token lists for SQL IN lists.
// Training and scoring must tokenize alike, so every rule here is part of the stored data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/text_rules.h"

namespace tav {

// Folded text split into fields at separators and blanks; empty fields are skipped.
std::vector<std::string> SplitText(std::string_view text);

// The kept words in text order, every occurrence included: fields (stemmed when asked) longer
// than 3 bytes that, after any leading tabs, do not start with digits of non-zero value.
std::vector<std::string> KeptWords(std::string_view text, bool stemmed);

// The kept words under a project's text rules: the designed ones above for the byte rules;
// under the unicode rules the fields end at Unicode's separators too, are lower-cased by
// Unicode, counted in characters and tested for digits of any script, and the language's
// stemmer and stop words apply (text is UTF-8, see DecodeToUtf8).
std::vector<std::string> KeptWords(std::string_view text, bool stemmed, const TextRules& rules);

// Whether a word (or either word of a phrase) is a stop word of the rules' language, as the
// token tables flag it: the designed list for English, plus the project's own list.
bool IsRulesStopWord(std::string_view word, const TextRules& rules);

// The essay folded as the training reads it: the designed folding under the byte rules;
// unchanged under the unicode rules, whose fields are lower-cased as they are tokenized.
std::string FoldEssay(std::string_view text, const TextRules& rules);

// Each kept word joined by one blank with the next: one fewer than the kept words.
std::vector<std::string> MakePhrases(const std::vector<std::string>& keptWords);

// 'a','b','a': tokens never hold a single quote (it is a separator), so nothing is escaped.
std::string TokenList(const std::vector<std::string>& tokens);

}  // namespace tav
