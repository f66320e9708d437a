// SPDX-License-Identifier: Apache-2.0
// The tokenizer: turns one essay's bytes into the words and phrases that the token tables count,
// unstemmed (table run1) or stemmed (table stem), and writes token lists for SQL IN lists.
// Training and scoring must tokenize alike, so every rule here is part of the stored data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Folded text split into fields at separators and blanks; empty fields are skipped.
std::vector<std::string> SplitText(std::string_view text);

// The kept words in text order, every occurrence included: fields (stemmed when asked) longer
// than 3 bytes that, after any leading tabs, do not start with digits of non-zero value.
std::vector<std::string> KeptWords(std::string_view text, bool stemmed);

// A kept word with where it lies in the text: its first byte and its length there (the field as
// written; `word` is it folded or stemmed, as KeptWords gives it).
struct WordSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string word;
};
// KeptWords with their places, in text order.
std::vector<WordSpan> KeptWordSpans(std::string_view text, bool stemmed);

// Each kept word joined by one blank with the next: one fewer than the kept words.
std::vector<std::string> MakePhrases(const std::vector<std::string>& keptWords);

// 'a','b','a': tokens never hold a single quote (it is a separator), so nothing is escaped.
std::string TokenList(const std::vector<std::string>& tokens);

}  // namespace tav
