// SPDX-License-Identifier: Apache-2.0
// Snowball's stemmers (libstemmer) for every language but the designed English one: the names
// of the languages it offers, and the stem of a lower-cased UTF-8 word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The algorithms of the installed libstemmer, by their names ("german", "russian", ...).
const std::vector<std::string>& SnowballLanguages();
bool IsSnowballLanguage(const std::string& language);

// The stem of a lower-cased word; the word itself when the language is unknown. Each thread
// keeps its own stemmers, since one Snowball stemmer may not serve two threads at once.
std::string SnowballStem(const std::string& language, std::string_view lowerWord);

}  // namespace tav
