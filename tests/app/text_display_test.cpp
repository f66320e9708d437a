// SPDX-License-Identifier: Apache-2.0
// How tokens and paths are shown: UTF-8 as its characters, other bytes and control characters
// spelled out, and columns counted in characters.
#include <gtest/gtest.h>

#include "text/display_text.h"

namespace {

TEST(DisplayText, Utf8ShowsAsItsCharactersOtherBytesSpelledOut) {
    const struct {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"apple", "apple"},
        {"\xC3\xA9l\xC3\xA8ve", "\xC3\xA9l\xC3\xA8ve"},  // élève
        {"stra\xC3\x9F"
         "e",
         "stra\xC3\x9F"
         "e"},  // straße
        {"\xE2\x82\xAC"
         "5",
         "\xE2\x82\xAC"
         "5"},                            // €5
        {"caf\xE9", "caf[ CHR$(233) ]"},  // Latin-1 é
        {"\xC3", "[ CHR$(195) ]"},        // a sequence cut short
        {"a\tb", "a[ CHR$(9) ]b"},        // a control character
        {"\x7F", "[ CHR$(127) ]"},
        {"x\xC2\x85y", "x[ CHR$(194) ][ CHR$(133) ]y"},               // U+0085, a C1 control
        {"\xC0\xAF", "[ CHR$(192) ][ CHR$(175) ]"},                   // an overlong form
        {"\xED\xA0\x80", "[ CHR$(237) ][ CHR$(160) ][ CHR$(128) ]"},  // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(tav::DisplayToken(c.bytes), c.shown) << c.bytes;
}

TEST(DisplayText, ColumnsCountCharacters) {
    EXPECT_EQ(tav::PadColumn("caf\xE9", 5, 2), "caf\xE9 ");  // a stray byte counts one
    EXPECT_EQ(tav::PadColumn("\xC3\xA9l\xC3\xA8ve", 8, 2), "\xC3\xA9l\xC3\xA8ve   ");
    EXPECT_EQ(tav::PadColumn("\xC3\xA9l\xC3\xA8ve", 7, 1), "  \xC3\xA9l\xC3\xA8ve");
    // Cut after whole characters, never inside one.
    EXPECT_EQ(tav::PadColumn("\xC3\xA9l\xC3\xA8vement", 4, 2), "\xC3\xA9l\xC3\xA8v");
    EXPECT_EQ(tav::PadColumn("abcdefghijklmnopq", 15, 2), "abcdefghijklmno");
    EXPECT_EQ(tav::PadColumn("", 3, 1), "   ");
}

}  // namespace
