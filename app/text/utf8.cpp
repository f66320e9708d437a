// SPDX-License-Identifier: Apache-2.0
#include "text/utf8.h"

#include <string>

namespace tav {

// Decodes one UTF-8 sequence at a time and builds the Latin-1 fallback on that: Utf8OrLatin1 asks
// Utf8Length at each position, copies a valid sequence and passes any other byte to AppendLatin1.
// The index must lie inside the text, and codePoint is written only on success.
std::size_t Utf8Length(std::string_view text, std::size_t i, uint32_t* codePoint) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
        n = 1;
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // C1 81 would decode to 0x41, which fits in one byte, so the longer form is refused.
    const bool overlong =
        (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (codePoint) *codePoint = cp;
    return n;
}

void AppendLatin1(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    // E9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

std::string Utf8OrLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = Utf8Length(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Takes one byte only, so the byte after it is tried as a start of its own.
            AppendLatin1(out, static_cast<unsigned char>(text[i]));
            ++i;
        }
    }
    return out;
}

}  // namespace tav
