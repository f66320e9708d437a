// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <odelix.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "modal_answers.h"
#include "qt/library_dialogs_qt.h"

using namespace tav;

namespace {

// Tests the Qt message box and file dialog offered to the database library: what they show, and
// which number or path they give back. A test first queues an answer with guitest::Answer and then
// makes the call that opens the dialog. The answer runs while the dialog is up, may note its state
// in locals of the test, and closes it, so the expectations follow the call. Most tests call the
// dialog functions directly; two go through the library's SQL_ calls, which reach these dialogs
// only while a LibraryDialogs object is alive.
struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    std::set<QString> buttons;
    QString preset;  // the default button
};

// A button by what it is: the standard ones by name (their texts vary with the style), the
// others by their text.
QString Label(const QMessageBox& box, QAbstractButton* button) {
    static const std::map<QMessageBox::StandardButton, QString> names = {
        {QMessageBox::Ok, "OK"},         {QMessageBox::Cancel, "Cancel"},
        {QMessageBox::Abort, "Abort"},   {QMessageBox::Retry, "Retry"},
        {QMessageBox::Ignore, "Ignore"}, {QMessageBox::Yes, "Yes"},
        {QMessageBox::No, "No"}};
    auto it = names.find(box.standardButton(button));
    // A button added with its own text has no entry in the table, so its text is used as it
    // stands, with the ampersand of its shortcut: "&Try Again".
    return it == names.end() ? button->text() : it->second;
}

// Notes what the next message box shows and presses its button `press`.
void WatchNextBox(const QString& press, Seen& seen) {
    // The answer runs after this function has returned. It therefore copies `press` but writes
    // through the reference to `seen`, which the caller must keep alive until the box has closed.
    guitest::Answer<QMessageBox>([press, &seen](QMessageBox& box) {
        seen.title = box.windowTitle();
        seen.text = box.text();
        seen.icon = box.icon();
        seen.format = box.textFormat();
        QAbstractButton* pressed = nullptr;
        for (QAbstractButton* button : box.buttons()) {
            seen.buttons.insert(Label(box, button));
            if (Label(box, button) == press) pressed = button;
        }
        // Read before the click, which ends the box. A box without a default button leaves
        // `preset` empty.
        if (box.defaultButton()) seen.preset = Label(box, box.defaultButton());
        if (pressed) pressed->click();
    });
}

int32_t ShowAndPress(const char* text, int32_t style, const QString& press, Seen& seen) {
    WatchNextBox(press, seen);
    return LibraryMessageBox("Odelix", text, style, 0);
}

TEST(ShellLibraryDialogs, MessageBoxShowsTheStylesButtonsAndAnswersTheirNumbers) {
    struct Case {
        int32_t style;
        std::map<QString, int32_t> answers;  // each button and the number it answers
        QString preset;
        QMessageBox::Icon icon;
    };
    // The hexadecimal digits of a style work separately: the last picks the buttons, the one
    // before it the icon, the third from the right the default button, counted from 0. So 0x233 is
    // set 3 (Yes, No, Cancel), icon 3 (Warning) and default 2, the third button, Cancel.
    const Case cases[] = {
        {0x00, {{"OK", 1}}, "OK", QMessageBox::NoIcon},
        {0x21, {{"OK", 1}, {"Cancel", 2}}, "OK", QMessageBox::Question},
        {0x112, {{"Abort", 3}, {"Retry", 4}, {"Ignore", 5}}, "Retry", QMessageBox::Critical},
        {0x233, {{"Yes", 6}, {"No", 7}, {"Cancel", 2}}, "Cancel", QMessageBox::Warning},
        // A default button past the last one: the first.
        {0x344, {{"Yes", 6}, {"No", 7}}, "Yes", QMessageBox::Information},
        {0x105, {{"Retry", 4}, {"Cancel", 2}}, "Cancel", QMessageBox::NoIcon},
        {0x06,
         {{"Cancel", 2}, {"&Try Again", 10}, {"&Continue", 11}},
         "Cancel",
         QMessageBox::NoIcon},
        {0x0F, {{"OK", 1}}, "OK", QMessageBox::NoIcon},  // an unknown set: OK
    };
    for (const Case& c : cases) {
        std::set<QString> labels;
        for (const auto& [label, id] : c.answers) labels.insert(label);
        for (const auto& [label, id] : c.answers) {
            // A new record for each press: the button set only grows, so a reused one would mix
            // the labels of several boxes.
            Seen seen;
            EXPECT_EQ(ShowAndPress("text", c.style, label, seen), id) << c.style;
            EXPECT_EQ(seen.buttons, labels) << c.style;
            EXPECT_EQ(seen.preset, c.preset) << c.style;
            EXPECT_EQ(seen.icon, c.icon) << c.style;
        }
    }
}

TEST(ShellLibraryDialogs, EscapeAnswersCancelOrTheLoneOk) {
    struct Case {
        int32_t style;
        int32_t answer;
    };
    // Sets 1, 3 and 5 have a Cancel button, so Escape answers its number, 2. Set 0 has only OK,
    // and Escape answers 1 as if it had been pressed.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{3, 2}, Case{5, 2}}) {
        guitest::Answer<QMessageBox>(
            [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        EXPECT_EQ(LibraryMessageBox("Odelix", "text", c.style, 0), c.answer) << c.style;
    }
}

TEST(ShellLibraryDialogs, TextIsShownPlainWithItsLineBreaks) {
    Seen seen;
    // Each carriage return must become one line feed, and the single byte e9 must come out as an
    // accented e, which it would not if the text were read as UTF-8. The tags must stay visible as
    // typed.
    ShowAndPress("ERR # 5\r\rMSG: a < b and <b>c</b>\r\rDB 1 caf\xe9", 0, "OK", seen);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.text,
              QString::fromUtf8("ERR # 5\n\nMSG: a < b and <b>c</b>\n\nDB 1 caf\xc3\xa9"));
    EXPECT_EQ(seen.title, "Odelix");
}

TEST(ShellLibraryDialogs, LibraryBoxesShowThroughQtWhileRegistered) {
    SQL_Init();  // harmless when another test of this process already started the library
    Seen seen;
    {
        // The inner block sets how long the registration lasts: it ends at the closing brace,
        // before the last SQL_MsgBox call.
        const LibraryDialogs registered;
        WatchNextBox("Cancel", seen);
        // The text holds a backslash and an n as two characters; the box must show a real line
        // break in their place.
        EXPECT_EQ(SQL_MsgBox("Erase\\nall?", 0x121), 2);
        EXPECT_EQ(SQL_MsgBoxButton(), 2);
    }
    EXPECT_EQ(seen.title, "Odelix");
    EXPECT_EQ(seen.text, "Erase\nall?");
    EXPECT_EQ(seen.preset, "Cancel");
    // Unregistered again: no box comes up, the style's default button answers.
    EXPECT_EQ(SQL_MsgBox("after", 0x101), 2);
    EXPECT_EQ(tav::UnansweredModals(), 0);
}

TEST(ShellLibraryDialogs, FiltersBecomeQtNameFilters) {
    struct Case {
        std::string in;
        QStringList out;
    };
    // Descriptions and patterns alternate between the bars, and semicolons between patterns become
    // blanks. A description without a pattern, like "Odd", is dropped, and a closing bar adds no
    // empty filter.
    const Case cases[] = {
        {"DSN (Data Source Name) files|*.DSN|", {"DSN (Data Source Name) files (*.DSN)"}},
        {"Text|*.txt;*.log|All|*.*|", {"Text (*.txt *.log)", "All (*.*)"}},
        {"Text|*.txt|Odd", {"Text (*.txt)"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.in), c.out) << c.in;
}

class ShellLibraryFileDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number in the name keeps test programs that run at the same time out of each
        // other's folder, which TearDown deletes.
        folder = std::filesystem::temp_directory_path() /
                 ("shell_library_dialogs_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The unnamed stream is closed at the end of this statement, so the file is complete on
        // disk before a dialog looks for it.
        std::ofstream(folder / "essays.dsn") << "[ODBC]\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(ShellLibraryFileDialog, ChosenFileComesBackWithItsFullPath) {
    QString title, directory;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    guitest::Answer<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        directory = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        mode = dialog.fileMode();
        // QFileDialog declares accept() protected while QDialog has it public, hence the cast. The
        // call is virtual, so the file dialog's own checks still run.
        static_cast<QDialog&>(dialog).accept();  // the start name is the selection
    });
    // The buffer works both ways: it brings the start name in and takes the full path out. The
    // result is 1 for a chosen file and 2 for none.
    char name[1024] = "essays.dsn";
    int32_t flags = 0x2100C;
    EXPECT_EQ(LibrarySelectFile("Select a DSN file", folder.c_str(), "DSN files|*.DSN|", "", name,
                                sizeof name, &flags, 0),
              1);
    EXPECT_EQ(std::string(name), (folder / "essays.dsn").string());
    EXPECT_EQ(title, "Select a DSN file");
    EXPECT_EQ(directory.toStdString(), folder.string());
    EXPECT_EQ(filters, QStringList{"DSN files (*.DSN)"});
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(flags, 0x2100C);
}

TEST_F(ShellLibraryFileDialog, CancelledOrTooLongForTheBufferIsNoChoice) {
    guitest::Answer<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    char name[1024] = "essays.dsn";
    int32_t flags = 0;
    EXPECT_EQ(LibrarySelectFile("", folder.c_str(), "", "", name, sizeof name, &flags, 0), 2);

    guitest::Answer<QFileDialog>(
        [](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    // The start name fits into eight bytes, but a full path does not, as the folder's name alone
    // is longer than 20 characters. The answer is then 2, as after a cancel, and the buffer keeps
    // its start name instead of a cut path.
    char tiny[8] = "essays";
    EXPECT_EQ(LibrarySelectFile("", folder.c_str(), "", "", tiny, sizeof tiny, &flags, 0), 2);
    EXPECT_STREQ(tiny, "essays");
}

TEST_F(ShellLibraryFileDialog, SqlSelectFileUsesTheRegisteredDialog) {
    SQL_Init();
    const LibraryDialogs registered;
    guitest::Answer<QFileDialog>(
        [](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    std::string name = "essays.dsn";
    int32_t flags = 0x2100C;
    // Here the name is a std::string, replaced by the full path. The folder is passed with a
    // closing slash, which must not appear twice in the result.
    EXPECT_EQ(SQL_SelectFile("DSN", name, folder.string() + "/", "DSN|*.DSN|", "", flags), 1);
    EXPECT_EQ(name, (folder / "essays.dsn").string());
}

}  // namespace
