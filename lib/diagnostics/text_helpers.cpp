// SPDX-License-Identifier: Apache-2.0
// Text exports: visible control characters, ODBC date/time structures as text, and the escape
// sequences of message texts.
#include <cstdio>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/visible_text.h"
#include "odelix.h"

using namespace odx;

namespace {

// Converts raw bytes to readable text and expands escape sequences in messages. Dates and times
// are padded to the 16-byte ODBC timestamp layout, printed by FormatTimestamp and cut to the
// wanted characters. SQL_IString widens the text to 32-bit units so that a marker outside the byte
// range can stand for a doubled escape while the other sequences are replaced. The escape, its
// terminator and the sequence words all come from text options.
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 (static_cast<unsigned char>(b[at + 1]) << 8));
}

// The low half comes first. The caller must ensure that four bytes exist from at on.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(U16(b, at)) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}

// 1-based characters first..last of the formatted timestamp.
std::string FormatTimestamp(std::string buffer, int32_t first, int32_t last) {
    buffer.resize(16, '\0');  // a short buffer reads as zeros
    char text[64];
    // The fields are year, month, day, hour, minute, second and a fraction in nanoseconds. A
    // four-digit year gives 29 characters, with the date at 1 to 10 and the time at 12 to 19.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u.%09u",
                  static_cast<int16_t>(U16(buffer, 0)), U16(buffer, 2), U16(buffer, 4),
                  U16(buffer, 6), U16(buffer, 8), U16(buffer, 10), U32(buffer, 12));
    std::string full = text;
    // A reversed range means the whole text: both ends become 0, then 1 and 32, and substr stops
    // at the real end.
    if (last < first) first = last = 0;
    if (first < 1) first = 1;
    if (last < 1) last = 32;
    // Starting past the end returns an empty text; substr would throw for a start beyond the size.
    if (static_cast<size_t>(first) > full.size()) return {};
    return full.substr(first - 1, last - first + 1);
}

using Wide = std::u32string;  // bytes plus one marker value outside the byte range

constexpr char32_t kDoubledEscape = 0x100;

Wide Widen(const std::string& s) {
    Wide w;
    w.reserve(s.size());
    // Reading through unsigned char keeps bytes from 128 up in the range 128 to 255 instead of
    // sign-extending them.
    for (unsigned char c : s) w += static_cast<char32_t>(c);
    return w;
}

void ReplaceAll(Wide& text, const Wide& from, const Wide& to) {
    if (from.empty()) return;
    size_t at = 0;
    while ((at = text.find(from, at)) != Wide::npos) {
        text.replace(at, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains the search text is
        // not expanded again.
        at += to.size();
    }
}

}  // namespace

std::string SQL_Text(std::string text) try {
    int low = IntOption(25), high = IntOption(26);
    if (high < low) {
        RecordError(-1, -1, -1, ODX_BAD_PARAMETER, "SQL_Text");
        return text;
    }
    return VisibleText(text, low, high);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_Text");
}

std::string SQL_Binary(std::string text) try { return BinaryText(text); } catch (...) {
    return odx::ExportFailed<std::string>("SQL_Binary");
}

std::string SQL_TextDateTime(std::string buffer, int32_t first, int32_t last) try {
    return FormatTimestamp(std::move(buffer), first, last);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_TextDateTime");
}

std::string SQL_TextDate(std::string buffer) try {
    // A date structure is 6 bytes; the zeros added below stand in for the time and the fraction.
    buffer.resize(6, '\0');
    return FormatTimestamp(buffer + std::string(10, '\0'), 1, 10);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_TextDate");
}

std::string SQL_TextTime(std::string buffer) try {
    buffer.resize(6, '\0');
    // Six zero bytes take the place of the date, so the time lands at its usual characters 12 to
    // 19.
    return FormatTimestamp(std::string(6, '\0') + buffer + std::string(4, '\0'), 12, 19);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_TextTime");
}

// A doubled escape is held as a marker outside the byte range until the end, so a genuine
// byte 255 in the text (or one made by an ascii escape) survives unchanged.
std::string SQL_IString(std::string text) try {
    const Wide e = Widen(TextOption(90));
    const Wide t = Widen(TextOption(91));
    Wide w = Widen(text);
    // Must run first. With "%" as escape, "r" as a word and no terminator, "%%r" has to end as
    // "%r" and not as "%" and a carriage return.
    if (!e.empty()) ReplaceAll(w, e + e, Wide(1, kDoubledEscape));
    const Wide ascii = Widen(TextOption(97));
    // The search spares the 256 replacement passes when the text holds no such sequence.
    if (!ascii.empty() && w.find(e + ascii) != Wide::npos) {
        for (int code = 0; code <= 255; ++code) {
            char digits[4];
            // Exactly three digits are expected, so code 9 is written as 009.
            std::snprintf(digits, sizeof digits, "%03d", code);
            ReplaceAll(w, e + ascii + Widen(digits) + t, Wide(1, static_cast<char32_t>(code)));
        }
    }
    const std::pair<int, Wide> words[] = {
        {92, Widen("\r")}, {93, Widen("\n")},    {94, Widen("\t")},
        {95, Widen("\"")}, {96, Widen(" \r\n")}, {98, Widen(TextOption(99))},
    };
    for (const auto& [option, replacement] : words) {
        Wide word = Widen(TextOption(option));
        // An empty option text switches its sequence off.
        if (!word.empty()) ReplaceAll(w, e + word + t, replacement);
    }
    std::string out;
    out.reserve(w.size());
    for (char32_t c : w) {
        // The marker turns into a single escape here; all other units are at most 255 and fit a
        // byte.
        if (c == kDoubledEscape)
            out += TextOption(90);
        else
            out += static_cast<char>(c);
    }
    return out;
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_IString");
}
