// SPDX-License-Identifier: Apache-2.0
#include "ui/pane_text.h"

#include <cstddef>

#include "text/utf8.h"

namespace tav {

namespace {

// Turns program bytes into the pane's text form, then counts or cuts that form. PaneForm must come
// first, as counting and cutting expect its line ends and UTF-8. Both walk the text through Unit,
// so they agree on what a character costs.
std::string Latin1ToUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (const char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            // Two bytes suffice up to 0xFF: 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

}  // namespace

std::string PaneForm(const std::string& bytes) {
    // Without a zero byte, find gives npos and substr keeps everything.
    std::string text = bytes.substr(0, bytes.find('\0'));
    if (!IsUtf8(text)) text = Latin1ToUtf8(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            // Skips the "\n" of a pair, which would otherwise give a second line end.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

// Pane characters of the unit at s[i] and its byte length.
void Unit(const std::string& s, size_t i, int32_t& chars, size_t& bytes) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
        chars = 2;
        bytes = 2;
        return;
    }
    bytes = Utf8Length(s, i);
    // A length of zero would stall the loops of both callers.
    if (bytes == 0) bytes = 1;  // not pane form; count the byte on its own
    chars = bytes == 4 ? 2 : 1;
}

}  // namespace

int32_t PaneCount(const std::string& paneForm) {
    int32_t total = 0;
    for (size_t i = 0; i < paneForm.size();) {
        int32_t chars = 0;
        size_t bytes = 0;
        Unit(paneForm, i, chars, bytes);
        total += chars;
        i += bytes;
    }
    return total;
}

std::string PaneCut(const std::string& paneForm, int32_t limit) {
    int32_t total = 0;
    size_t i = 0;
    while (i < paneForm.size()) {
        int32_t chars = 0;
        size_t bytes = 0;
        Unit(paneForm, i, chars, bytes);
        // With limit 2, "a\r\n" gives "a", as the line end would make 3.
        if (total + chars > limit) break;
        total += chars;
        i += bytes;
    }
    return paneForm.substr(0, i);
}

}  // namespace tav
