// SPDX-License-Identifier: Apache-2.0
// Unicode's character rules as the unicode text rules use them, through ICU: which characters
// end a word, lower-casing, decimal digits. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// True for every character of Unicode's punctuation, symbol and separator (space) classes.
bool IsUnicodeSeparator(uint32_t codePoint);

// Unicode's lower-case of a UTF-8 text (full case mapping), in composed form (NFC), so that a
// word typed with combining accents is the same word as a precomposed one. The language's
// own rules where Unicode has them (Turkish and Azerbaijani dotted and dotless i, Lithuanian
// dots above), else the root locale's.
std::string UnicodeLower(std::string_view text, const std::string& language = {});

// The value of a decimal digit of any script, -1 for any other character.
int DecimalDigitValue(uint32_t codePoint);

// The number of characters (code points) of valid UTF-8; a stray byte counts as one.
std::size_t CodePointCount(std::string_view text);

}  // namespace tav
