// SPDX-License-Identifier: Apache-2.0
#include "text/display_text.h"

#include "text/utf8.h"

namespace tav {

namespace {

// Bytes of the character at text[i]: its UTF-8 sequence, or the single byte that starts none
// (which counts as a character of its own).
std::size_t CharacterBytes(std::string_view text, std::size_t i) {
    const std::size_t n = Utf8Length(text, i);
    return n == 0 ? 1 : n;
}

// C0 controls, DEL and the C1 controls: they move or hide text instead of showing.
bool IsControl(uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

}  // namespace

std::string DisplayToken(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        uint32_t cp = 0;
        const std::size_t n = Utf8Length(bytes, i, &cp);
        if (n > 0 && !IsControl(cp)) {
            out.append(bytes, i, n);
            i += n;
            continue;
        }
        // A control character shows byte by byte too, as the library's display text does.
        const std::size_t shown = n == 0 ? 1 : n;
        for (std::size_t k = 0; k < shown; ++k) {
            out += "[ CHR$(" + std::to_string(static_cast<unsigned char>(bytes[i + k])) + ") ]";
        }
        i += shown;
    }
    return out;
}

std::string PadColumn(std::string_view text, int width, int alignment) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::size_t chars = 0, end = 0;
    while (end < text.size() && chars < w) {
        end += CharacterBytes(text, end);
        ++chars;
    }
    const std::string kept(text.substr(0, end));
    if (chars >= w) return kept;
    const std::string blanks(w - chars, ' ');
    return alignment == 1 ? blanks + kept : kept + blanks;
}

}  // namespace tav
