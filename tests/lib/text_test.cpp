// SPDX-License-Identifier: Apache-2.0
// Text and dialog helpers: visible control characters and back, date and time structures as
// text, escape sequences, and the message box and file dialog with and without handlers.
#include <unistd.h>

#include "frame_fixture.h"

namespace {

using Text = FrameTest;

// Writes the low byte first, as the 16-bit fields of the date and time structures are laid out:
// 2001 is 0x07D1 and becomes D1 07.
std::string Le16(int v) {
    return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
}

TEST_F(Text, VisibleAndBack) {
    ASSERT_EQ(SQL_Init(), 0);
    // The zero byte is added on its own with a length, because a string built from a plain literal
    // would end there. The last part already has the visible form: SQL_Text leaves it alone, but
    // SQL_Binary turns it into "A", so that part does not come back as it was.
    const std::string raw = std::string("a\x07z\xC8", 4) + std::string(1, '\0') + "[ CHR$(65) ]";
    const std::string shown = SQL_Text(raw);
    EXPECT_EQ(shown, "a[ CHR$(7) ]z[ CHR$(200) ][ CHR$(0) ][ CHR$(65) ]");
    // The round trip holds for any visible range, the replacement being made in one pass.
    EXPECT_EQ(SQL_Binary(shown), std::string("a\x07z\xC8", 4) + std::string(1, '\0') + "A");
    // Options 25 and 26 are the first and last code left as they are. With 97 to 122 only a to z
    // stay, so "Az" becomes "[ CHR$(65) ]z", and the brackets and digits of the replacement are
    // themselves outside the range.
    SQL_SetOptionSInt(25, 97);
    SQL_SetOptionSInt(26, 122);
    EXPECT_EQ(SQL_Binary(SQL_Text("Az")), "Az");
    // Forms SQL_Text never writes stay as they are.
    EXPECT_EQ(SQL_Binary("[ CHR$(256) ][ CHR$(07) ][ CHR$() ][ CHR$(7)]"),
              "[ CHR$(256) ][ CHR$(07) ][ CHR$() ][ CHR$(7)]");
    EXPECT_EQ(SQL_ErrorCount(), 0);
}

TEST_F(Text, InvertedRangeIsRefused) {
    ASSERT_EQ(SQL_Init(), 0);
    SQL_SetOptionSInt(25, 127);
    SQL_SetOptionSInt(26, 100);
    // A refused range returns the text unchanged, not an empty one, so the recorded error is the
    // only sign of it.
    EXPECT_EQ(SQL_Text("a\x01"), "a\x01");
    EXPECT_EQ(SQL_ErrorFuncName(), "SQL_Text");
    EXPECT_EQ(SQL_ErrorNumber(), ODX_BAD_PARAMETER);
}

TEST_F(Text, DatesAndTimes) {
    const std::string date = Le16(2001) + Le16(2) + Le16(3);
    EXPECT_EQ(SQL_TextDate(date), "2001-02-03");
    EXPECT_EQ(SQL_TextTime(Le16(13) + Le16(4) + Le16(5)), "13:04:05");
    // The fraction is a 32-bit count of nanoseconds, given as two halves with the low one first: 5
    // and 0 make 5, shown as nine digits.
    const std::string stamp = date + Le16(23) + Le16(59) + Le16(58) + Le16(5) + Le16(0);
    // First and last are character positions counted from 1, both included, in a text of 29
    // characters: 12 to 19 is the time and 21 to 29 the fraction. A last position beyond the end
    // is cut to 29, so 29 to 40 gives one digit.
    const std::pair<std::pair<int32_t, int32_t>, std::string> cases[] = {
        {{0, 0}, "2001-02-03 23:59:58.000000005"},
        {{-1, -1}, "2001-02-03 23:59:58.000000005"},
        {{5, 3}, "2001-02-03 23:59:58.000000005"},  // last below first: the whole text
        {{1, 4}, "2001"},
        {{12, 19}, "23:59:58"},
        {{21, 0}, "2001-02-03 23:59:58.000000005"},
        {{21, 29}, "000000005"},
        {{29, 40}, "5"},
    };
    for (const auto& [range, text] : cases)
        EXPECT_EQ(SQL_TextDateTime(stamp, range.first, range.second), text)
            << range.first << ".." << range.second;
    // A short buffer reads as zeros.
    EXPECT_EQ(SQL_TextDateTime("", 0, 0), "0000-00-00 00:00:00.000000000");
}

TEST_F(Text, EscapeSequences) {
    ASSERT_EQ(SQL_Init(), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"a\\nb", "a\nb"},
        {"a\\\\nb", "a\\nb"},  // a doubled escape is one escape, and ends there
        {"\\r\\t\\q", "\r\t\""},
        {"end\\e", "end \r\n"},
        {"\\ascii065\\ascii255", "A\xFF"},
        {"\\ascii092n", "\n"},  // what one step makes, a later one expands
        {"\xFF stays", "\xFF stays"},
        {"\\x unknown", "\\x unknown"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SQL_IString(in), out) << in;
    // A terminator after each word, and another escape character.
    SQL_SetOptionStr(-90, "%");
    SQL_SetOptionStr(-91, ";");
    // With a terminator set, a word counts only if ";" follows it. "%n;" becomes a line feed, the
    // next "%n" has "%" after it and stays, and "%%" becomes one "%" without needing a terminator,
    // which leaves "n;" as plain text.
    EXPECT_EQ(SQL_IString("%n;%n%%n;"), "\n%n%n;");
}

// Copies the strings, so that they can be compared after the handler has returned.
struct Seen {
    std::string caption, text;
    int32_t style = -1;
};
Seen seen;

// Answers 7 because style 4 without a handler gives 6, as the table in
// MessageBoxWithoutWindowSystem shows: a 7 can only have come from here.
int32_t RecordBox(const char* caption, const char* text, int32_t style, int32_t) {
    seen = {caption, text, style};
    return 7;
}

TEST_F(Text, MessageBoxThroughHandler) {
    ASSERT_EQ(SQL_Init(), 0);
    SQL_SetDialogHandlers(RecordBox, nullptr);
    // The escape sequence is expanded before the handler is called, so it receives a real line
    // feed.
    EXPECT_EQ(SQL_MsgBox("line\\none", 4), 7);
    EXPECT_EQ(seen.caption, "Odelix");
    EXPECT_EQ(seen.text, "line\none");
    EXPECT_EQ(seen.style, 4);
    EXPECT_EQ(SQL_MsgBoxButton(), 7);
    SQL_SetOptionStr(-2, "Tavolin");
    SQL_MsgBox("x", 0);
    EXPECT_EQ(seen.caption, "Tavolin");
    // The handlers outlast the call that set them, so they are taken out before the next test.
    SQL_SetDialogHandlers(nullptr, nullptr);
}

TEST_F(Text, MessageBoxWithoutWindowSystem) {
    ASSERT_EQ(SQL_Init(), 0);
    // Until a box has been shown there is no last button, and -1 says so.
    EXPECT_EQ(SQL_MsgBoxButton(), -1);
    // Without a window system the default button is the answer. The low digit picks the set of
    // buttons and 0x100 steps choose the default: 0x101 is OK and Cancel with the second as
    // default, so 2. Style 0x300 asks for a fourth button where there is only OK, and falls back
    // to 1.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 1},     {2, 3},     {3, 6},    {4, 6},
                                                 {5, 4}, {0x101, 2}, {0x203, 2}, {0x300, 1}};
    for (const auto& [style, button] : cases) {
        EXPECT_EQ(SQL_MsgBox("text", style), button) << style;
        EXPECT_EQ(SQL_MsgBoxButton(), button);
    }
    std::string file = StartTrace();
    SQL_MsgBox("shown\\n", 0);
    SQL_Trace(0);
    auto lines = Lines(file);
    // Start line, entry, box text, exit and stop line. The entry shows the argument as passed, the
    // box line the text after expansion.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], ">SQL_MsgBox shown\\n, Style 0");
    EXPECT_EQ(lines[2], "MESSAGE BOX Odelix: shown[ CHR$(10) ]");
    EXPECT_EQ(lines[3], "<1");
}

// Packs all it was given into the returned name, so that one comparison checks every argument. The
// name buffer is both input and output: it is read in full before it is written, and the result is
// cut to its size.
int32_t PickFile(const char* title, const char* folder, const char* filter, const char* ext,
                 char* fileName, int32_t size, int32_t* flags, int32_t) {
    std::string chosen =
        std::string(folder) + "/" + fileName + "|" + title + "|" + filter + "|" + ext;
    snprintf(fileName, static_cast<size_t>(size), "%s", chosen.c_str());
    *flags |= 1;
    return 1;
}

TEST_F(Text, SelectFile) {
    ASSERT_EQ(SQL_Init(), 0);
    std::string name = "start.dsn";
    int32_t flags = 0x2100C;
    // Without a handler the dialog counts as cancelled: the answer is 2 and the name passed in is
    // emptied.
    EXPECT_EQ(SQL_SelectFile("Title", name, "/dir", "DSN|*.DSN|", "", flags), 2);
    EXPECT_EQ(name, "");
    EXPECT_EQ(SQL_MsgBoxButton(), 2);
    SQL_SetDialogHandlers(nullptr, PickFile);
    name = "start.dsn";
    EXPECT_EQ(SQL_SelectFile("Title", name, "/dir", "DSN|*.DSN|", "dsnfile.long", flags), 1);
    // The extension arrives cut to nine characters, "dsnfile.l". The double bar is the end of the
    // filter followed by the separator of PickFile. The handler's flag comes back too: 0x2100C
    // with bit 1 set is 0x2100D.
    EXPECT_EQ(name, "/dir/start.dsn|Title|DSN|*.DSN||dsnfile.l");
    EXPECT_EQ(flags, 0x2100D);
    EXPECT_EQ(SQL_MsgBoxButton(), 1);
    name = "a";
    SQL_SelectFile("", name, "", "", "", flags);  // no folder: the current one
    char cwd[1024];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Empty title, filter and extension leave just the three separators.
    EXPECT_EQ(name, std::string(cwd) + "/a|||");
    SQL_SetDialogHandlers(nullptr, nullptr);
}

TEST_F(Text, ParentWindow) {
    ASSERT_EQ(SQL_Init(), 0);
    EXPECT_EQ(SQL_hParentWindow(), 0);
    SQL_SetOptionSInt(51, 42);
    EXPECT_EQ(SQL_hParentWindow(), 42);
}

}  // namespace
