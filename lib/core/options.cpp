// SPDX-License-Identifier: Apache-2.0
// The integer and text option tables: defaults, acceptance rules and the option exports.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"

namespace odx {

namespace {

// Numeric value of a text: the decimal number at its start after blanks (0 when there is
// none), rounded half to even. Hexadecimal, "inf" and "nan" are not numbers here.
int32_t TextValue(const std::string& text) {
    // Marks off the exact decimal text before strtod sees it, because strtod alone would also take
    // hexadecimal and "inf". For " -2.5e1x" the marked part is "-2.5e1", which gives -25.
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    size_t j = i;
    if (text[j] == '+' || text[j] == '-') ++j;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while a lone "." or
    // "+" yields 0.
    size_t digits = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++digits;
    if (j < text.size() && text[j] == '.') ++j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++digits;
    if (digits == 0) return 0;
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        // The exponent is taken only if a digit follows. In "3e+" j stays at the "e" and the
        // result is 3.
        size_t k = j + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
            while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
            j = k;
        }
    }
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    double v = std::nearbyint(std::strtod(text.substr(i, j - i).c_str(), nullptr));
    if (std::isnan(v)) return 0;
    // The limits are applied before the cast, because converting a double outside the int32_t
    // range is undefined. "1e99" therefore gives INT32_MAX.
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Text options with a default that is not empty (the library's error texts are 30..49).
constexpr std::pair<int, const char*> kTextDefaults[] = {
    {1, "My Company"},
    {2, "My Program"},
    {3, "My Module"},
    {4, "My Function"},
    {9, "\",\""},
    {10, " | "},
    {11, ", "},
    {12, "True"},
    {13, "False"},
    {14, "[NULL]"},
    {15, "[not bound]"},
    {19, "\\ODELIX.LOG"},
    {20, "SELECT A DSN FILE"},
    {28, "ERROR: "},
    {30, "Bad Parameter Value"},
    {31, "DB Not Open"},
    {32, "DB Not Closed"},
    {34, "Stmt Not Open"},
    {35, "Stmt Not Closed"},
    {36, "Stmt Not Prepared"},
    {38, "Col Not Bound"},
    {45, "User Cancel"},
    {47, "Too Many Items"},
    {48, "Can't Be Done"},
    {49, "Advisory"},
    {90, "\\"},
    {92, "r"},
    {93, "n"},
    {94, "t"},
    {95, "q"},
    {96, "e"},
    {97, "ascii"},
};

// Buffer sizes (options 33..40) and the display-text limit (60) become allocations of that
// many bytes per column or call; beyond this they could not be had, and are refused.
constexpr int32_t kLargestBuffer = 64 << 20;

// Acceptance rules, tested in this order; the first matching row decides.
bool Accepted(int32_t option, int32_t value) {
    const State& s = S();
    // Comes first because the later rules for these options, apart from 47, set no upper limit.
    // 67108864 passes and 67108865 does not.
    if (((option >= 33 && option <= 40) || option == 60) && value > kLargestBuffer) return false;
    if (option >= 25 && option <= 32)
        return value >= 0 && value <= 255 && (option != 30 || value >= 32);
    if (option >= 33 && option <= 48)
        return option == 47 ? value >= 64 && value <= 65535 : value > 0;
    if (option >= 49 && option <= 59) return value != 0;
    switch (option) {
        case 61:
            return value >= 1024 && value <= 65535;
        case 63:
            // Either -1 or a multiple of 16 from 0 up: 0 and 32 pass, 24 does not.
            return value == -1 || (value >= 0 && value % 16 == 0);
        case 64:
            return value >= -1 && value <= 5;
        case 65:
            // Compared with the maximum now in force, so this option can lower the maximum but
            // never raise it again.
            return value >= 1 && value <= s.maxDatabase;
        case 66:
            return value >= 0 && value <= s.maxStatement;
        case 68:
            return value >= 0 && value <= 3;
        case 60:
            return value >= 3;
    }
    if (option >= 69 && option <= 84) return value >= 0;
    // Options 62, 67 and 85 to 99 end here and cannot be set from outside. The reset writes 98 and
    // 99 straight into the table.
    return false;
}

}  // namespace

}  // namespace odx

using namespace odx;

int32_t SQL_OptionResetAll() try {
    TraceEnter("SQL_OptionResetAll");
    // Returns at once when SQL_Initialize is the caller, since the handle is already stored. The
    // option arrays have a fixed size, so the writes below are valid even if initialisation fails.
    EnsureInit();
    State& s = S();
    auto& n = s.intOptions;
    // -1 means on for the switches 1 to 24, the same value SQL_SetOptionSInt stores for any
    // nonzero input.
    for (int i : {1, 7, 10, 11, 15, 16, 20, 21, 22}) n[i] = -1;
    n[5] = 0;
    n[24] = 0;
    n[25] = 32;
    n[26] = 126;
    n[30] = 35;
    for (int i = 33; i <= 38; ++i) n[i] = 255;
    n[39] = 256;
    n[40] = 32767;
    n[47] = 9999;
    n[48] = 64;
    n[49] = 32500;
    n[50] = s.iconModule;
    n[51] = 0;
    n[55] = 99;
    n[60] = 32;
    n[61] = 1024;
    n[63] = -1;
    n[64] = -1;
    n[68] = 1;
    n[69] = 0;
    // Zeroes the whole block of statement mode defaults, so the three exceptions must follow.
    // CopyDefaultModes reads attribute a from option 72 + a: cursor type is attribute 6, hence
    // option 78.
    for (int i = 70; i <= 84; ++i) n[i] = 0;
    n[78] = 3;  // SQL_ATTR_CURSOR_TYPE: static
    n[79] = 1;  // SQL_ATTR_CONCURRENCY: read only
    n[83] = 1;  // SQL_ATTR_RETRIEVE_DATA: on
    n[98] = 1;
    n[99] = 0;

    auto& t = s.textOptions;
    for (int i : {5, 6, 7, 8, 29, 91, 98, 99}) t[i].clear();
    // Clears the range first, so numbers without a row in kTextDefaults, such as 33, end up empty.
    for (int i = 30; i <= 49; ++i) t[i].clear();
    // Inside this loop n is the option number from the table row and hides the integer option
    // array of the same name.
    for (const auto& [n, text] : kTextDefaults) t[n] = text;
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OptionResetAll");
}

int32_t SQL_SetOptionSInt(int32_t option, int32_t value) try {
    TraceEnter("SQL_SetOptionSInt Option " + std::to_string(option) + ", Value " +
               std::to_string(value));
    EnsureInit();
    // A negative number addresses a text option, so (-14, 5) stores the text "5" in text option
    // 14. Each setter forwards only the sign the other handles itself, so the two cannot call each
    // other endlessly.
    if (option >= -99 && option <= -1)
        return TraceLeave(SQL_SetOptionStr(option, std::to_string(value)));
    State& s = S();
    if (option >= 1 && option <= 24) {
        s.intOptions[option] = value ? -1 : 0;
        return TraceLeave(0);
    }
    if (option < 1 || option > 99 || !Accepted(option, value))
        return TraceLeave(RecordError(-1, -1, -1, ODX_BAD_PARAMETER, "SQL_SetOptionSInt"));
    s.intOptions[option] = value;
    // Numbers above a lowered maximum can no longer be named, not even by the close-all calls
    // of SQL_Shutdown, so what is open there is closed before the maximum drops.
    if (option == 65) {
        // d stays within the old maximum, which the table was sized for, so Db(d) is not null
        // here.
        for (int32_t d = value + 1; d <= s.maxDatabase; ++d)
            if (Db(d)->handle != SQL_NULL_HDBC) SQL_CloseDatabase(d);
        s.maxDatabase = value;
    }
    if (option == 66) {
        // Databases above the current maximum need no visit: they were closed when option 65 was
        // lowered.
        for (int32_t d = 1; d <= s.maxDatabase; ++d)
            for (int32_t n = value + 1; n <= s.maxStatement; ++n)
                if (Stmt(d, n)->handle != SQL_NULL_HSTMT) SQL_CloseStatement(d, n);
        s.maxStatement = value;
    }
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_SetOptionSInt");
}

int32_t SQL_SetOptionStr(int32_t option, std::string text) try {
    TraceEnter("SQL_SetOptionStr Option " + std::to_string(option) + ", \"" + text + "\"");
    EnsureInit();
    if (option >= -99 && option <= -1) {
        // Text option 19 defaults to the log file name and is locked while tracing is on.
        if (option == -19 && Tracing())
            return TraceLeave(RecordError(-1, -1, -1, ODX_CANT_BE_DONE, "SQL_SetOptionStr"));
        S().textOptions[-option] = text;
        return TraceLeave(0);
    }
    if (option >= 1 && option <= 99) return TraceLeave(SQL_SetOptionSInt(option, TextValue(text)));
    return TraceLeave(RecordError(-1, -1, -1, ODX_BAD_PARAMETER, "SQL_SetOptionStr"));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_SetOptionStr");
}

int32_t SQL_OptionSInt(int32_t option) try {
    TraceEnter("SQL_OptionSInt Option " + std::to_string(option));
    // Reading does not initialise the library. Before that has happened integer options read as 0
    // and text options as empty.
    if (option >= 1 && option <= 99) return TraceLeave(IntOption(option));
    if (option >= -99 && option <= -1) return TraceLeave(TextValue(TextOption(-option)));
    return TraceLeave(RecordError(-1, -1, -1, ODX_BAD_PARAMETER, "SQL_OptionSInt"));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OptionSInt");
}

std::string SQL_OptionStr(int32_t option) try {
    TraceEnter("SQL_OptionStr Option " + std::to_string(option));
    if (option >= -99 && option <= -1) return TraceLeaveText(TextOption(-option));
    if (option >= 1 && option <= 99) {
        int32_t v = IntOption(option);
        // A value of 0 or more gets a blank where the minus sign would stand: 5 becomes " 5" and
        // -1 stays "-1".
        std::string text = v >= 0 ? " " : "";  // appended: GCC 12 misreads "x" + to_string
        text += std::to_string(v);
        return TraceLeaveText(text);
    }
    RecordError(-1, -1, -1, ODX_BAD_PARAMETER, "SQL_OptionStr");
    return TraceLeaveText({});
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_OptionStr");
}
