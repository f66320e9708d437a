// SPDX-License-Identifier: Apache-2.0
// Number reading and writing shared by the getters and the catalog: the number at the start of
// a text, rounding to the nearest integer with halves to even, and decimal texts.
#pragma once

#include <cstdint>
#include <string>

namespace odx {

double LeadingNumber(const std::string& text);  // 0 when the text starts with no number
int32_t RoundToSInt(double value);              // halves to even, clamped to 32 bits
uint32_t RoundToUInt(double value);             // halves to even, taken modulo 2^32
// An attribute or information answer as a number: 4 or 2 bytes are an unsigned little-endian
// integer, any other text its numeric value.
uint32_t AnswerUInt(const std::string& answer);
std::string DecimalText(int64_t value);
std::string FloatText(double value);  // up to 15 significant digits, no leading blank

}  // namespace odx
