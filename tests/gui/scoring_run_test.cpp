// SPDX-License-Identifier: Apache-2.0
// Score (60) in the real main window on a small project that tavolin-cli made and trained: the
// options dialog, the report in the pane against the command line's, the one-essay report,
// Cancel in the progress window, and a Train run's error list whose Untrain takes exactly the
// checked essays out of the training data.
#include <gtest/gtest.h>
#include <odelix.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "qt/app_window_qt.h"
#include "qt/pane_qt.h"
#include "qt/progress_window_qt.h"
#include "qt/scoring_options_dialog_qt.h"
#include "qt/window_system_qt.h"
#include "scoring_window.h"
#include "support/odbc_env.h"
#include "ui/shell_state.h"

using namespace tav;
using clitest::RunCli;
namespace fs = std::filesystem;

namespace {

using guitest::ClickId;
using guitest::ModalScript;
using guitest::PressOk;

// The scoring window tests' fixture under its own name.
class ScoringRun : public guitest::ScoringWindow {};

std::string Lf(std::string text) {
    return std::regex_replace(text, std::regex("\r\n"), "\n");
}

// Rows of a query on database `db`, columns joined by "|".
std::vector<std::string> Rows(int32_t db, const std::string& sql, int32_t columns) {
    std::vector<std::string> rows;
    EXPECT_LE(SQL_Statement(db, 1, 3, sql), 1) << sql;
    for (;;) {
        SQL_FetchResult(db, 1, 0);
        if (SQL_EndOfData(db, 1)) break;
        std::string row;
        for (int32_t c = 1; c <= columns; ++c) row += SQL_ResultColumnStr(db, 1, c) + "|";
        rows.push_back(row);
    }
    return rows;
}

constexpr char kOptions[] = "Scoring and Recalculation Options";

TEST_F(ScoringRun, ScorePutsTheCommandLinesReportInThePane) {
    script_->Then(kOptions, [](QWidget* dialog) {
        ClickId(dialog, 264);  // the scoring log
        ClickId(dialog, 230);
    });
    window_->Command(60);
    ASSERT_TRUE(script_->Done());
    const std::string log = dir_ + name_ + "/" + name_ + ".csv";
    const std::string logged = testsupport::ReadFile(log);
    const auto cli = RunCli({"score", project_, "trial", "--log", "--crlf"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(Pane(), cli.out);
    EXPECT_NE(cli.out.find("Accuracy =   100. %"), std::string::npos) << cli.out;
    EXPECT_EQ(logged, testsupport::ReadFile(log));

    // The progress window's caption is the option summary; its status line counts the files.
    const QString summary =
        "Scoring Words (Not Stemmed) (Stop Words) (Common tokens) (Rare tokens) (Low Info "
        "tokens)";
    EXPECT_NE(std::find(script_->progress.begin(), script_->progress.end(),
                        summary + " | Working on file 2 of  2 in set 2 of 2"),
              script_->progress.end());
}

// The new report is read from its first line: after the run that line is the first one in
// view, however much the pane held before, and the report, which fits, is in view whole.
TEST_F(ScoringRun, TheNewReportStartsAtTheTopOfTheView) {
    window_->resize(900, 640);
    std::string before;
    for (int i = 1; i <= 300; ++i) before += "an earlier line " + std::to_string(i) + "\r\n";
    ws_.PaneSetText(before);
    script_->Then(kOptions, [](QWidget* dialog) { ClickId(dialog, 230); });
    window_->Command(60);
    QApplication::processEvents();
    tav::Pane& pane = window_->EditorPane();
    const QTextBlock first = pane.cursorForPosition(QPoint(0, 0)).block();
    EXPECT_TRUE(first.text().startsWith("Vocabulary size = ")) << first.text().toStdString();
    EXPECT_EQ(first.blockNumber(), 300);
    const QTextBlock last =
        pane.cursorForPosition(QPoint(0, pane.viewport()->height() - 1)).block();
    const QTextBlock accuracy = pane.document()->find("Accuracy =").block();
    ASSERT_TRUE(accuracy.isValid());
    EXPECT_GE(last.blockNumber(), accuracy.blockNumber());
    EXPECT_EQ(pane.horizontalScrollBar()->value(), 0);
}

TEST_F(ScoringRun, CancelInTheProgressWindowEndsOnlyItsGroup) {
    script_->Then(kOptions, [](QWidget* dialog) { ClickId(dialog, 230); });
    script_->onProgress = [](ProgressWindow* p) {
        if (p->findChild<QLabel*>("id301")->text().endsWith("in set 1 of 2")) {
            ClickId(p, 2);
        }
    };
    // Once the run is over a box says which group Cancel left short.
    script_->Then("Scoring group 1 stopped after 0 of 2 files", PressOk);
    window_->Command(60);
    const std::string pane = Lf(Pane());
    // Group 1's row holds no essay (its cells print 0); group 2 was scored whole.
    EXPECT_NE(pane.find("\n               True  1        0      0\n"), std::string::npos) << pane;
    EXPECT_NE(pane.find("\n                     2        0      2\n"), std::string::npos) << pane;
    EXPECT_NE(pane.find("Accuracy =   100. %\n\nScoring group 1 stopped after 0 of 2 files\n"),
              std::string::npos)
        << pane;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<ProgressWindow*>(w) && w->isVisible());
    }
}

TEST_F(ScoringRun, OneEssayReportGoesToThePaneAndTheKeyboardBack) {
    const std::string essay = "The compiler turns the code into a program that the processor runs.";
    script_->Then(kOptions, [&essay](QWidget* dialog) {
        ClickId(dialog, 255);
        auto* edit = dialog->findChild<QPlainTextEdit*>("id405");
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(edit->window()->windowTitle(), "Put the one essay here.");
        QTest::keyClicks(edit, QString::fromStdString(essay));
        ClickId(dialog, 230);
    });
    window_->Command(60);
    const auto cli = RunCli({"score", project_, "one", "-", "--crlf"}, essay);
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(Pane(), cli.out);
    EXPECT_NE(cli.out.find("Therefore, I am very certain that the essay belongs in group 2"),
              std::string::npos);
    QApplication::processEvents();  // the window system reports the activation
    EXPECT_TRUE(window_->EditorPane().hasFocus());

    // Nothing typed: the run asks for text and does nothing else.
    const std::string before = Pane();
    script_->Then(kOptions, [](QWidget* dialog) { ClickId(dialog, 230); });
    script_->Then("You need to enter text", PressOk);
    window_->Command(60);
    EXPECT_EQ(Pane(), before);
}

TEST_F(ScoringRun, TrainRunErrorListUntrainsTheCheckedEssays) {
    const auto cli = RunCli({"score", project_, "train", "--errors", "--crlf"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const std::string c = dir_ + name_ + "/train/";
    std::vector<std::string> listed;
    script_->Then(kOptions, [](QWidget* dialog) {
        ClickId(dialog, 245);
        ClickId(dialog, 262);
        ClickId(dialog, 230);
    });
    script_->Then("Tavolin - select files to remove", [this, &listed](QWidget* list) {
        for (int i = 1;; ++i) {
            auto* path = list->findChild<QLabel*>(QStringLiteral("id%1").arg(2000 + i));
            if (!path) break;
            auto* detail = list->findChild<QLabel*>(QStringLiteral("id%1").arg(3000 + i));
            auto* box = list->findChild<QCheckBox*>(QStringLiteral("id%1").arg(1000 + i));
            EXPECT_FALSE(box->isChecked());  // no essay reached 98 percent
            listed.push_back(path->text().toStdString() + " " + detail->text().toStdString());
        }
        // Untrain with nothing checked keeps the list open.
        script_->Then("Nothing checked", PressOk);
        ClickId(list, 500);
        EXPECT_TRUE(list->isVisible());
        ClickId(list, 1001);
        ClickId(list, 1003);
        script_->Then("Done removing 2 files.", PressOk);
        ClickId(list, 500);
    });
    window_->Command(60);
    ASSERT_TRUE(script_->Done());

    EXPECT_EQ(listed,
              (std::vector<std::string>{c + "1-garden/x01.txt    1    2   30.36   69.64",
                                        c + "1-garden/x02.txt    1    2   32.91   67.09",
                                        c + "2-computer/y01.txt    2    1   90.19    9.81"}));
    // The report is the command line's; untraining adds its line.
    EXPECT_EQ(Pane(), cli.out + "\r\n 2 files removed\r\n");
    EXPECT_NE(cli.out.find("Accuracy =    72.7%"), std::string::npos) << cli.out;

    // The tables now hold what training without those two essays gives.
    MakeProject("reference", {"1-garden/x01.txt", "2-computer/y01.txt"});
    int32_t prompt = 0;
    ASSERT_LE(SQL_OpenDatabase(2, "DSN=reference", prompt), 1);
    const std::vector<std::pair<std::string, int32_t>> queries = {
        {"select g1, g2 from trainsize", 2},
        {"select vocab, v1, v2, w1, w2, isword, isstop from run1 where v1+v2+w1+w2 > 0 "
         "order by vocab",
         7},
        {"select vocab, v1, v2, w1, w2, isword, isstop from stem where v1+v2+w1+w2 > 0 "
         "order by vocab",
         7},
        {"select filen from calib where isinwords=0 order by filen", 1},
    };
    for (const auto& [sql, columns] : queries) {
        SCOPED_TRACE(sql);
        const std::vector<std::string> untrained = Rows(1, sql, columns);
        EXPECT_FALSE(untrained.empty());
        if (sql.find("calib") != std::string::npos) {
            EXPECT_EQ(untrained, (std::vector<std::string>{c + "1-garden/x01.txt|",
                                                           c + "2-computer/y01.txt|"}));
        } else {
            EXPECT_EQ(untrained, Rows(2, sql, columns));
        }
    }
    SQL_CloseDatabase(2);
}

}  // namespace
