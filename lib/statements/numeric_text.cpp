// SPDX-License-Identifier: Apache-2.0
// Number reading and writing for the getters and the catalog.
#include "statements/numeric_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace odx {

double LeadingNumber(const std::string& text) {
    // Only plain decimal forms count; strtod alone would also accept "inf", "nan" and hex.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && text[j] == '0' && j + 1 < text.size() &&
        (text[j + 1] == 'x' || text[j + 1] == 'X'))
        return 0;
    if (j >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[j])) ||
                              (text[j] == '.' && j + 1 < text.size() &&
                               std::isdigit(static_cast<unsigned char>(text[j + 1])))))
        return 0;
    std::string copy = text.substr(i, 400);  // ends at a zero byte like the driver's texts do
    double v = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

int32_t RoundToSInt(double value) {
    double r = std::nearbyint(value);
    if (!(r >= -2147483648.0)) return INT32_MIN;
    if (r > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(r);
}

uint32_t RoundToUInt(double value) {
    double r = std::nearbyint(value);
    if (!std::isfinite(r) || std::fabs(r) >= 9.2e18) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(r));
}

uint32_t AnswerUInt(const std::string& answer) {
    if (answer.size() == 4) {
        uint32_t value;
        std::memcpy(&value, answer.data(), 4);
        return value;
    }
    if (answer.size() == 2) {
        uint16_t value;
        std::memcpy(&value, answer.data(), 2);
        return value;
    }
    return RoundToUInt(LeadingNumber(answer));
}

std::string DecimalText(int64_t value) {
    return std::to_string(value);
}

std::string FloatText(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

}  // namespace odx
