// SPDX-License-Identifier: Apache-2.0
// Control characters made visible and back. Both directions work in a single pass so that a
// replacement is never itself replaced, whatever the visible range is.
#include "diagnostics/visible_text.h"

namespace odx {

namespace {
constexpr char kOpen[] = "[ CHR$(";
constexpr size_t kOpenLen = sizeof kOpen - 1;
}  // namespace

std::string VisibleText(const std::string& text, int low, int high) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c >= low && c <= high) {
            out += static_cast<char>(c);
        } else {
            out += kOpen;
            out += std::to_string(c);
            out += ") ]";
        }
    }
    return out;
}

std::string BinaryText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, kOpenLen, kOpen) == 0) {
            size_t j = i + kOpenLen;
            int code = 0;
            size_t digits = 0;
            while (j < text.size() && digits < 3 && text[j] >= '0' && text[j] <= '9') {
                code = code * 10 + (text[j] - '0');
                ++j;
                ++digits;
            }
            // Only the exact form SQL_Text writes: decimal without leading zeros.
            bool canonical = digits > 0 && !(digits > 1 && text[i + kOpenLen] == '0');
            if (canonical && code <= 255 && text.compare(j, 3, ") ]") == 0) {
                out += static_cast<char>(code);
                i = j + 3;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace odx
