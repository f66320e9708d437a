// SPDX-License-Identifier: Apache-2.0
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pins the plain text of a double: at most 15 significant digits, no zero before the point, and an
// exponent of at least two digits outside the plain range. 999999999999999.4 rounds to 15 digits
// and stays plain, while 1e15 would need a sixteenth and becomes 1E+15. At the small end .00001 is
// still plain and 0.000001 is 1E-06.
TEST(NumberText, PlainDecimalForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0 / 3, ".333333333333333"},
        {2.0 / 3, ".666666666666667"},
        {static_cast<double>(0.3f), ".300000011920929"},
        {std::round(1.0 / 6 * 1e6) / 1e6, ".166667"},
        {0.3, ".3"},
        {0.25, ".25"},
        {-0.5, "-.5"},
        {0, "0"},
        {-0.0, "0"},
        {3, "3"},
        {-2, "-2"},
        {120, "120"},
        {1000, "1000"},
        {4.8, "4.8"},
        {-1234.5678, "-1234.5678"},
        {4294967295.0, "4294967295"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.4, "999999999999999"},
        {1e15, "1E+15"},
        {-1.5e20, "-1.5E+20"},
        {1e300, "1E+300"},
        {0.00001, ".00001"},
        {0.0000123, ".0000123"},
        {0.000001, "1E-06"},
        {-2.5e-7, "-2.5E-07"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tav::UnsignedNumberText(c.value), c.text) << c.value;
        // The blank is chosen from the expected text, not from the value: -0.0 prints as 0 and so
        // takes the blank of a positive number, while -.5 already has its minus.
        const std::string sign = c.text[0] == '-' ? "" : " ";
        EXPECT_EQ(tav::SignedNumberText(c.value), sign + c.text) << c.value;
    }
}

// A star makes the character after it fill the unused places, so 42 in *x#### gives xxxx42, as
// wide as the mask; without a star unused places vanish. Decimals that are all zero are left out:
// 70 in * ###.## ends in two blanks, but 40.5 keeps its .50. Digits too many for the mask are
// kept, as with 12345678 in five places.
TEST(NumberText, FormatMasks) {
    const struct {
        double value;
        const char* mask;
        const char* text;
    } cases[] = {
        // Examples of the reports.
        {85, "* ###.#", "   85. "},
        {12.5, "* ####.##", "    12.50"},
        {66.7, "* ####.#", "    66.7"},
        {70, "* ###.##", "   70.  "},
        {30, "* ###.##", "   30.  "},
        {2, "* ##", "   2"},
        {1, "* ###", "    1"},
        {3, "* #####", "      3"},
        {30, "* ###,###", "       30"},
        {1234, "* ###,###", "    1,234"},
        {1234567, "* ###,###", "1,234,567"},
        {123456789, "* ###,###,###", "  123,456,789"},
        {40, "* ###.#", "   40. "},
        {1000, "* #####", "   1000"},
        {0.2, "#.####", ".2"},
        {0.45, "#.####", ".45"},
        {0.35, "#.####", ".35"},
        {0.95, "#.####", ".95"},
        {0.123456, ".#####", ".12346"},
        {0.5, ".####", ".5"},
        {0.123456789, "#.#######", ".1234568"},
        {1000, "######.#", "1000."},
        {0.3, "######.##", ".3"},
        {1, "   ##", "   1"},
        {2, "  ##  ", "  2  "},
        {100.0 * 2 / 3, "* ####.#", "    66.7"},
        // Rounding, signs, zero, overflow, fill characters.
        {99.96, "* ###.#", "  100. "},
        {100.0 * 2 / 3, "* ###.##", "   66.67"},
        {40.5, "* ###.##", "   40.50"},
        {0.05, "* ###.##", "     .05"},
        {99.999, "* ###.##", "  100.  "},
        {0.125, "#.##", ".13"},
        {0.285, ".##", ".29"},
        {-2.5, "* ###.#", "   -2.5"},
        {-0.001, "#.##", "."},
        {0, "* #####", "      0"},
        {0, "* ###,###", "        0"},
        {0, "* ###,###,###", "            0"},
        {-0.0, "* ###", "    0"},
        {0.4, "* ##", "   0"},
        {0, "##", "0"},
        {0, "* ###.#", "     . "},
        {0, "#.####", "."},
        {2.6, "* #####", "      3"},
        {12345678, "* #####", "12345678"},
        {42, "*x####", "xxxx42"},
        {7, "Group ##!", "Group 7!"},
        {5, "no digits", "no digits"},
    };
    // Among the cases, 0.285 gives .29 although its double lies just below the half, so rounding
    // has to follow the decimal digits. A value that rounds to zero loses its minus: -0.001 in
    // #.## leaves only the point.
    for (const auto& c : cases) {
        EXPECT_EQ(tav::MaskedNumberText(c.value, c.mask), c.text) << c.value << " " << c.mask;
    }
}

// Mode 1 puts the blanks in front, mode 2 behind. Text longer than the width loses its end: 17
// letters in a width of 15 drop the last two.
TEST(NumberText, PadField) {
    EXPECT_EQ(tav::PadField("abc", 6, 1), "   abc");
    EXPECT_EQ(tav::PadField("abc", 6, 2), "abc   ");
    EXPECT_EQ(tav::PadField("abc", 3, 1), "abc");
    EXPECT_EQ(tav::PadField("abcdefghijklmnopq", 15, 2), "abcdefghijklmno");
    EXPECT_EQ(tav::PadField("", 4, 1), "    ");
    EXPECT_EQ(tav::PadField(tav::SignedNumberText(12), 4, 1), "  12");
}

TEST(NumberText, LogDateAndTime) {
    const struct {
        int year, month, day, hour, minute, second;
        const char* date;
        const char* time;
    } cases[] = {
        {2026, 1, 5, 7, 3, 9, "01-05-2026", "07:03:09"},
        {2026, 12, 31, 23, 59, 59, "12-31-2026", "23:59:59"},
        {999, 6, 1, 0, 0, 0, "06-01-0999", "00:00:00"},
    };
    for (const auto& c : cases) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so 2026 is stored as 126 and January
        // as 0. The year 999 is stored as -901 and must still print as four digits, 0999.
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(tav::DateText(t), c.date);
        EXPECT_EQ(tav::TimeText(t), c.time);
    }
}

}  // namespace
