// SPDX-License-Identifier: Apache-2.0
// Number texts for every report, log line, project file and SQL text: the plain decimal form
// (signed and unsigned), numeric format masks, fixed-width fields, and the log's date and time.
// One formatter for all of them, so that a number reads the same wherever it is written.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace tav {

// Plain decimal form: rounded to 15 significant digits, no trailing zeros, no 0 before the
// point of a fraction (".25", "-.5"). Exponent form ("1E+15", "1.5E-06") only when the rounded
// magnitude is 1E+15 or more, or below 1E-05. Integers of up to 15 digits print exactly.
// The unsigned text is the plain form itself (also called plain digits): "3", "-2", ".25".
std::string UnsignedNumberText(double value);
// A blank before a value that is not negative: " 3", "-2", " .25".
std::string SignedNumberText(double value);
// Its short form in the count messages of training, untraining and statistics.
inline std::string S(double n) {
    return SignedNumberText(n);
}

// The number under a format mask such as "* ###.##" (see MaskedNumberText's notes in the .cpp):
// '#' digit positions print no leading zero and no trailing decimal zero, '.' is the point, ','
// asks for thousands separators; "*c" adds two positions, right-aligns the number in the whole
// field, fills the empty leading positions with c and prints all decimals of a fraction ("12.50")
// but blanks those of a whole number ("70.  "). Without '*' nothing is padded. Zero under a mask
// without a point prints "0" ("      0" under "* #####"). Other characters are copied.
std::string MaskedNumberText(double value, std::string_view mask);

// Alignment 1: blanks on the left (right-aligned); 2: blanks on the right. A text longer than
// width is cut to its first width bytes.
std::string PadField(std::string_view text, int width, int alignment);

// "MM-DD-YYYY" and "hh:mm:ss" (hours 0 to 23), as in the project log.
std::string DateText(const std::tm& time);
std::string TimeText(const std::tm& time);
std::tm LocalTimeNow();

}  // namespace tav
