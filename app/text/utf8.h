// SPDX-License-Identifier: Apache-2.0
// Reading UTF-8: where a character's sequence ends, and whether there is one at all. The pane,
// the JSON writer and the display of tokens all decide by this one rule what counts as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// Length of the UTF-8 sequence that starts at text[i] (its code point into `codePoint` when
// given), or 0 when no valid sequence starts there (a stray byte, an overlong form, a surrogate,
// a value beyond Unicode). An ASCII byte is a sequence of 1.
std::size_t Utf8Length(std::string_view text, std::size_t i, uint32_t* codePoint = nullptr);

// Appends the character of Latin-1 byte c as UTF-8: how a byte that starts no UTF-8 sequence
// is shown in JSON and in the CSV of scored files.
void AppendLatin1(std::string& out, unsigned char c);

// The text as valid UTF-8: its UTF-8 sequences kept, every other byte read as Latin-1 (a file
// name in ISO-8859-1, byte E9, becomes U+00E9).
std::string Utf8OrLatin1(std::string_view text);

}  // namespace tav
