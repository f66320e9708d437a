// SPDX-License-Identifier: Apache-2.0
// The real main window's File, Options and Help commands around the pane, driven through their
// Qt dialogs: Save As with its default extension and replace question, printing to a PDF file,
// the font chooser, the help window, the close prompt, a dropped file, and the window's
// behaviour while a command runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "commands/commands.h"
#include "commands/pane_files.h"
#include "modal_answers.h"
#include "qt/app_window_qt.h"
#include "qt/help_window_qt.h"
#include "qt/pane_qt.h"
#include "qt/print_pane_qt.h"
#include "qt/progress_window_qt.h"
#include "qt/window_place_qt.h"
#include "qt/window_system_qt.h"
#include "support/odbc_env.h"
#include "ui/append_output.h"
#include "ui/menu_table.h"
#include "ui/progress.h"
#include "ui/shell_state.h"

using namespace tav;

namespace {

class PaneFilesWindow : public ::testing::Test {
  protected:
    PaneFilesWindow() {
        SetWindowSystem(&ws);
        CurrentFile.clear();
        CurrentTitle.clear();
        ResetOutputSpace();
        ResetFileDialogExtension();
        window = std::make_unique<MainWindow>(ws, "");
        Modified = false;
        dir = testsupport::MakeTempDir("tavolin-pane-files-");
    }
    ~PaneFilesWindow() override {
        window.reset();
        SetWindowSystem(nullptr);
        testsupport::RemoveTree(dir);
    }
    QString Q(const std::string& s) { return QString::fromStdString(s); }

    QtWindowSystem ws;
    std::unique_ptr<MainWindow> window;
    std::string dir;
};

// A typed name without an extension gets ".txt"; an existing file is replaced only after Yes.
TEST_F(PaneFilesWindow, SaveAsAddsTxtAndAsksBeforeReplacing) {
    testsupport::WriteFile(dir + "report.txt", "old");
    AppendOutput("Database Statistics\r\nline two\r\n");
    QString question;
    guitest::Answer<QFileDialog>([&](QFileDialog& d) {
        guitest::WhenQtShows<QMessageBox>([&question](QMessageBox& box) {
            question = box.text();
            box.button(QMessageBox::Yes)->click();
        });
        guitest::ChooseFile(d, Q(dir + "report"));
    });
    EXPECT_EQ(RunUserCommand(kCmdSaveAs), 1);
    EXPECT_TRUE(question.contains("report.txt")) << question.toStdString();
    EXPECT_EQ(testsupport::ReadFile(dir + "report.txt"), "Database Statistics\r\nline two\r\n");
    EXPECT_EQ(window->windowTitle(), "Tavolin - report.txt");
    EXPECT_FALSE(Modified);
}

TEST_F(PaneFilesWindow, PrintsThePaneToAPdfFile) {
    const std::string pdf = dir + "pane.pdf";
    ws.Printer().setOutputFormat(QPrinter::PdfFormat);
    ws.Printer().setOutputFileName(Q(pdf));
    AppendOutput("Top Words of the trial run\r\n");
    for (int i = 0; i < 150; ++i) AppendOutput("row " + std::to_string(i) + "\r\n");
    guitest::Answer<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    RunUserCommand(kCmdPrint);
    const std::string text = testsupport::CommandOutput("pdftotext '" + pdf + "' - 2>&1");
    EXPECT_NE(text.find("Top Words of the trial run"), std::string::npos) << text;
    EXPECT_NE(text.find("row 149"), std::string::npos);
    EXPECT_TRUE(window->isEnabled());
}

// A line longer than the page wraps instead of being cut: every word reaches the paper; each
// page has the date above and its number below. Printing the selection prints only it.
TEST_F(PaneFilesWindow, LongLinesWrapAndPagesHaveHeaderAndFooter) {
    const std::string pdf = dir + "long.pdf";
    ws.Printer().setOutputFormat(QPrinter::PdfFormat);
    ws.Printer().setOutputFileName(Q(pdf));
    std::string line;
    for (int i = 1; i <= 26; ++i)
        line += (i > 1 ? " " : "") + std::string("word") + std::to_string(100 + i);
    ASSERT_GE(line.size(), 200u);
    AppendOutput("Head line\r\n" + line + "\r\nlast line\r\n");
    guitest::Answer<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    RunUserCommand(kCmdPrint);
    std::string text = testsupport::CommandOutput("pdftotext -layout '" + pdf + "' - 2>&1");
    EXPECT_NE(text.find("page 1 of 1"), std::string::npos) << text;
    EXPECT_NE(text.find(QDate::currentDate().toString("yyyy-MM-dd").toStdString()),
              std::string::npos);
    std::string words;  // the text's words, one blank apart
    std::istringstream in(text);
    for (std::string w; in >> w;) words += (words.empty() ? "" : " ") + w;
    EXPECT_NE(words.find(line), std::string::npos) << text;

    // Only the selection: its line, not the others.
    QTextCursor cursor = window->EditorPane().textCursor();
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    window->EditorPane().setTextCursor(cursor);
    guitest::Answer<QPrintDialog>([](QPrintDialog* d) {
        EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintSelection));
        d->printer()->setPrintRange(QPrinter::Selection);
        d->done(QDialog::Accepted);
    });
    RunUserCommand(kCmdPrint);
    text = testsupport::CommandOutput("pdftotext '" + pdf + "' - 2>&1");
    EXPECT_NE(text.find("Head line"), std::string::npos) << text;
    EXPECT_EQ(text.find("last line"), std::string::npos) << text;
}

// Cancel in the "Sending ... to print spooler." window stops after the current page and is
// reported as a print that did not happen.
TEST_F(PaneFilesWindow, CancelWhilePrintingStopsAndSaysSo) {
    ws.Printer().setOutputFormat(QPrinter::PdfFormat);
    ws.Printer().setOutputFileName(Q(dir + "cancelled.pdf"));
    for (int i = 0; i < 400; ++i) AppendOutput("row " + std::to_string(i) + "\r\n");
    QString label;
    QString said;
    guitest::Answer<QPrintDialog>([&](QPrintDialog* d) {
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto* sending = window->findChild<PrintingWindow*>("PrintDlgBox");
            if (!sending || !sending->isVisible()) return;
            poll->stop();
            label = sending->findChild<QLabel*>("id10")->text();
            guitest::AnswerBox(QMessageBox::Ok, &said);
            sending->findChild<QPushButton*>("id2")->click();
        });
        poll->start(0);
        d->accept();
    });
    RunUserCommand(kCmdPrint);
    EXPECT_EQ(label, "(untitled)");
    EXPECT_EQ(said, "Could not print file (untitled)");
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(PaneFilesWindow, FontChooserSetsThePaneFont) {
    guitest::Answer<QFontDialog>([](QFontDialog* d) {
        QFont font = d->currentFont();
        font.setPointSize(17);
        d->setCurrentFont(font);
        d->accept();
    });
    RunUserCommand(kCmdFont);
    EXPECT_EQ(window->EditorPane().font().pointSize(), 17);
}

TEST_F(PaneFilesWindow, F1ShowsTheHelpPageInItsOwnWindow) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    auto* help = window->findChild<HelpWindow*>("help");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const QString shown = help->Browser().toPlainText();
    EXPECT_TRUE(shown.contains("Tavolin Help"));
    EXPECT_TRUE(shown.contains("Reading the reports"));
}

// Yes whose Save As is cancelled keeps the window; Yes with a name saves and closes.
TEST_F(PaneFilesWindow, ClosePromptYesSavesFirst) {
    window->show();
    AppendOutput("report\r\n");
    guitest::AnswerBox(QMessageBox::Yes);
    guitest::Answer<QFileDialog>([](QFileDialog* d) { d->reject(); });
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Modified);

    guitest::AnswerBox(QMessageBox::Yes);
    guitest::AnswerFile(Q(dir + "kept.txt"));
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(testsupport::ReadFile(dir + "kept.txt"), "report\r\n");
}

TEST_F(PaneFilesWindow, AReportLongerThanTheClassicLimitArrivesWhole) {
    std::string report;
    for (int row = 0; row < 2000; ++row) {
        const std::string line = "row " + std::to_string(row) + std::string(40, '.') + "\r\n";
        ASSERT_EQ(AppendOutput(line), 1) << row;
        report += line;
    }
    EXPECT_GT(report.size(), 30000u);
    EXPECT_EQ(ws.PaneText(), report);
}

TEST_F(PaneFilesWindow, ADroppedTextFileOpensInThePane) {
    testsupport::WriteFile(dir + "notes.txt", "dropped\r\n");
    window->OpenDropped(Q(dir + "notes.txt"));
    EXPECT_EQ(ws.PaneText(), "dropped\r\n");
    EXPECT_EQ(window->windowTitle(), "Tavolin - notes.txt");
}

TEST_F(PaneFilesWindow, WhileACommandRunsItsItemsAreGrayedAndThePaneReadOnly) {
    RunAsUserCommand([&] {
        EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
        EXPECT_TRUE(window->EditorPane().isReadOnly());
        EXPECT_FALSE(window->Action(kCmdOpenText)->isEnabled());
        EXPECT_FALSE(window->Action(kCmdPaste)->isEnabled());
        EXPECT_TRUE(window->Action(kCmdSelectAll)->isEnabled());
        AppendOutput("report\r\n");  // enables Save, shown once the run is over
        EXPECT_FALSE(window->Action(kCmdSave)->isEnabled());
        EXPECT_TRUE(ws.MenuEnabled(kCmdSave));
        EXPECT_EQ(RunUserCommand(kCmdOpenText), 0);  // ignored meanwhile
        return 0;
    });
    EXPECT_FALSE(window->EditorPane().isReadOnly());
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(window->Action(kCmdSave)->isEnabled());
    EXPECT_TRUE(window->Action(kCmdOpenText)->isEnabled());
    EXPECT_EQ(ws.PaneText(), "report\r\n");
}

// Closing during a run asks; OK stops the run as its Cancel would, then the window closes.
// A box raised meanwhile belongs to the progress window, which would otherwise hide it.
TEST_F(PaneFilesWindow, ClosingDuringARunStopsItFirst) {
    window->show();
    bool stopped = false;
    QWidget* boxOwner = nullptr;
    RunAsUserCommand([&] {
        const int32_t progress = PROGRESS_INIT(0, "Reading files");
        guitest::Answer<QMessageBox>([&](QMessageBox* box) {
            boxOwner = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        window->close();
        EXPECT_EQ(boxOwner, ws.Progress(progress));
        EXPECT_TRUE(window->isVisible());  // not before the run has ended
        stopped = PROGESS_IS_CANCELLED(progress) == 1;
        PROGRESS_SHUTDOWN(progress);
        return 0;
    });
    EXPECT_TRUE(stopped);
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

// The window's size and place live in a file of their own beside the settings file.
TEST_F(PaneFilesWindow, WindowPlaceIsKeptBesideTheSettingsFile) {
    setenv("TAVOLIN_SETTINGS_DIR", dir.c_str(), 1);
    window->resize(713, 517);
    SaveWindowPlace(*window);
    EXPECT_EQ(WindowPlaceFile(), dir + "tavolin-window.ini");
    EXPECT_FALSE(testsupport::ReadFile(dir + "tavolin-window.ini").empty());
    EXPECT_TRUE(testsupport::ReadFile(dir + "tavolin.ini").empty());  // not touched
    MainWindow again(ws, "");
    EXPECT_TRUE(RestoreWindowPlace(again));
    EXPECT_EQ(again.size(), QSize(713, 517));
    unsetenv("TAVOLIN_SETTINGS_DIR");
}

// A place saved on a larger screen comes back onto this one; the pane's font comes back too.
TEST_F(PaneFilesWindow, WindowPlaceFromALargerScreenComesOntoThisOne) {
    setenv("TAVOLIN_SETTINGS_DIR", dir.c_str(), 1);
    window->setGeometry(1500, 1100, 1600, 1000);  // on a 2560 by 1600 screen
    QFont font("Monospace", 15);
    window->EditorPane().setFont(font);
    SaveWindowPlace(*window);
    MainWindow again(ws, "");
    EXPECT_TRUE(RestoreWindowPlace(again));
    const QRect screen = again.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(again.frameGeometry()))
        << again.frameGeometry().x() << "," << again.frameGeometry().y() << " "
        << again.frameGeometry().width() << "x" << again.frameGeometry().height();
    EXPECT_EQ(again.EditorPane().font().pointSize(), 15);
    EXPECT_EQ(again.EditorPane().font().family(), font.family());
    unsetenv("TAVOLIN_SETTINGS_DIR");
}

TEST(WindowPlace, ClampedIntoTheScreen) {
    const QRect area(0, 0, 1024, 768);
    EXPECT_EQ(ClampedInto(QRect(100, 50, 800, 600), area), QRect(100, 50, 800, 600));
    EXPECT_EQ(ClampedInto(QRect(1500, 1100, 800, 600), area), QRect(224, 168, 800, 600));
    EXPECT_EQ(ClampedInto(QRect(-300, -20, 1600, 1000), area), QRect(0, 0, 1024, 768));
    EXPECT_EQ(ClampedInto(QRect(900, 10, 300, 200), QRect(0, 0, 1024, 768)),
              QRect(724, 10, 300, 200));
}

}  // namespace
