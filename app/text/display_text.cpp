#include "text/display_text.h"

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
        cp = (cp << 6) | (c & 0x3F);
    }
    const bool overlong =
        (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (codePoint) *codePoint = cp;
    return n;
}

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
