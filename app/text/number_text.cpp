// SPDX-License-Identifier: Apache-2.0
#include "text/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tav {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kLargestFixedExponent = 14;   // up to 999999999999999 without exponent
constexpr int kSmallestFixedExponent = -5;  // down to .00001 without exponent

// A finite value rounded to 15 significant digits: digits (no trailing zeros, "" for zero)
// read as 0.d1d2... times 10^(exponent + 1), i.e. d1 is the 10^exponent digit.
struct Significand {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Significand ToSignificand(double value) {
    Significand s;
    s.negative = std::signbit(value);
    if (value == 0) return s;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigits - 1, std::fabs(value));
    // buf is "d.ddddddddddddddde[+-]xx"
    s.digits.push_back(buf[0]);
    const char* p = buf + 2;
    while (*p != 'e') s.digits.push_back(*p++);
    s.exponent = std::atoi(p + 1);
    while (!s.digits.empty() && s.digits.back() == '0') s.digits.pop_back();
    return s;
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

// Fixed-point digits of a significand: integer part (no leading zeros, "" for zero) and
// fraction part (exact, no trailing zeros).
struct Fixed {
    std::string integer;
    std::string fraction;
};

Fixed ToFixed(const Significand& s) {
    Fixed f;
    if (s.digits.empty()) return f;
    const int e = s.exponent;
    const int n = static_cast<int>(s.digits.size());
    if (e >= 0) {
        f.integer = s.digits.substr(0, static_cast<std::size_t>(std::min(n, e + 1)));
        if (n < e + 1) f.integer.append(static_cast<std::size_t>(e + 1 - n), '0');
        if (n > e + 1) f.fraction = s.digits.substr(static_cast<std::size_t>(e + 1));
    } else {
        f.fraction.assign(static_cast<std::size_t>(-e - 1), '0');
        f.fraction += s.digits;
    }
    return f;
}

// Rounds to the given number of decimals, halves away from zero; strips leading zeros of the
// integer part and trailing zeros of the fraction.
void RoundFixed(Fixed& f, std::size_t decimals) {
    if (f.fraction.size() > decimals) {
        const bool up = f.fraction[decimals] >= '5';
        f.fraction.resize(decimals);
        if (up) {
            std::string all = f.integer + f.fraction;
            int i = static_cast<int>(all.size()) - 1;
            while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') {
                all[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++all[static_cast<std::size_t>(i)];
            } else {
                all.insert(all.begin(), '1');
            }
            const std::size_t intLength = all.size() - decimals;
            f.integer = all.substr(0, intLength);
            f.fraction = all.substr(intLength);
        }
    }
    const std::size_t firstNonZero = f.integer.find_first_not_of('0');
    f.integer.erase(0, firstNonZero == std::string::npos ? f.integer.size() : firstNonZero);
    while (!f.fraction.empty() && f.fraction.back() == '0') f.fraction.pop_back();
}

std::string GroupThousands(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::string UnsignedNumberText(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const Significand s = ToSignificand(value);
    if (s.digits.empty()) return "0";
    std::string out = s.negative ? "-" : "";
    if (s.exponent >= kSmallestFixedExponent && s.exponent <= kLargestFixedExponent) {
        const Fixed f = ToFixed(s);
        out += f.integer;
        if (!f.fraction.empty()) {
            out.push_back('.');
            out += f.fraction;
        }
        return out;
    }
    out.push_back(s.digits[0]);
    if (s.digits.size() > 1) {
        out.push_back('.');
        out.append(s.digits, 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", s.exponent < 0 ? '-' : '+',
                  std::abs(s.exponent));
    return out + exponent;
}

std::string SignedNumberText(double value) {
    std::string text = UnsignedNumberText(value);
    if (text[0] != '-') text.insert(text.begin(), ' ');
    return text;
}

// The number field of a mask is the run of '*'+fill, '#', ',' and '.' that starts at its first
// '*', '#' or '.'; what stands before and after it is copied. The field's width in a '*' mask is
// its length in mask characters, the "*c" pair counting as two digit positions. A number with
// more digits than positions is printed whole rather than cut.
std::string MaskedNumberText(double value, std::string_view mask) {
    const std::size_t start = mask.find_first_of("*#.");
    if (start == std::string_view::npos) return std::string(mask);
    std::size_t i = start;
    bool star = false;
    char fill = ' ';
    if (mask[i] == '*' && i + 1 < mask.size()) {
        star = true;
        fill = mask[i + 1];
        i += 2;
    }
    bool point = false;
    bool thousands = false;
    std::size_t decimals = 0;
    for (; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '#') {
            if (point) ++decimals;
        } else if (c == ',' && !point) {
            thousands = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const std::string_view prefix = mask.substr(0, start);
    const std::string_view suffix = mask.substr(i);
    const std::size_t width = i - start;

    std::string number;
    if (!std::isfinite(value)) {
        number = NonFiniteText(value);
    } else {
        const Significand s = ToSignificand(value);
        Fixed f = ToFixed(s);
        RoundFixed(f, decimals);
        const bool zero = f.integer.empty() && f.fraction.empty();
        if (s.negative && !zero) number.push_back('-');
        number += thousands ? GroupThousands(f.integer) : f.integer;
        // A field of digit positions alone would print nothing for zero: it shows "0" at its
        // last position, so a table's empty cell reads as a count. Fractions keep their form.
        if (zero && !point) number = "0";
        if (point) {
            number.push_back('.');
            number += f.fraction;
            // A filled field shows every decimal of a fraction (12.50) but leaves the decimals of
            // a whole number blank (70. and two blanks), as the reports print them.
            if (star) number.append(decimals - f.fraction.size(), f.fraction.empty() ? ' ' : '0');
        }
    }
    if (star && number.size() < width) number.insert(0, width - number.size(), fill);

    std::string out(prefix);
    out += number;
    out += suffix;
    return out;
}

std::string PadField(std::string_view text, int width, int alignment) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (text.size() >= w) return std::string(text.substr(0, w));
    const std::string blanks(w - text.size(), ' ');
    return alignment == 1 ? blanks + std::string(text) : std::string(text) + blanks;
}

std::string DateText(const std::tm& time) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", time.tm_mon + 1, time.tm_mday,
                  time.tm_year + 1900);
    return buf;
}

std::string TimeText(const std::tm& time) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
    return buf;
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace tav
