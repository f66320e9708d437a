// SPDX-License-Identifier: Apache-2.0
// Evaluate > Charts and Evaluate > Cross-validate... in the real main window: the chart window of
// the last run (cells read back from the heat map's series), Save Picture as PNG and SVG, the
// window following the next run; the desktop cross-validation's report against the command
// line's for the same seed, the project's database left byte for byte as it was, and Cancel.
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QImage>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <set>

#include "modal_answers.h"
#include "qt/chart_window_qt.h"
#include "scoring/run_record.h"
#include "scoring_window.h"
#include "ui/menu_table.h"

using namespace tav;
using clitest::RunCli;
using guitest::ClickId;
using guitest::PressOk;
namespace fs = std::filesystem;

namespace {

constexpr char kOptions[] = "Scoring and Recalculation Options";

class ChartWindowTest : public guitest::ScoringWindow {
  protected:
    void TearDown() override {
        unsetenv("TMPDIR");
        BeginScoringRunRecord(0, 0, ScoringOptions{}, "");
        ScoringWindow::TearDown();
    }
    ChartWindow* Charts() { return window_->findChild<ChartWindow*>("ChartWindow"); }
    std::vector<std::string> CellNames(int tab) {
        std::vector<std::string> names;
        for (QAbstractSeries* s : Charts()->View(tab)->chart()->series()) {
            if (qobject_cast<QAreaSeries*>(s)) names.push_back(s->name().toStdString());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

void RunTwoFolds(QWidget* dialog) {
    dialog->findChild<QSpinBox*>("folds")->setValue(2);
    dialog->findChild<QSpinBox*>("seed")->setValue(7);
    auto* run = dialog->findChild<QPushButton*>("run");
    ASSERT_NE(run, nullptr);
    run->click();
}

TEST_F(ChartWindowTest, ChartsOfTheLastRunSavedAndFollowingTheNextRun) {
    script_->Then(kOptions, [](QWidget* dialog) {
        ClickId(dialog, 245);  // the training essays
        ClickId(dialog, 230);
    });
    window_->Command(kCmdScore);
    script_->Then(
        "Show the charts of the last scoring run (TRAINING essays)?\n\nYes: the "
        "last run.  No: choose a scoring log.",
        [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); });
    window_->Command(kCmdCharts);
    ASSERT_TRUE(script_->Done());
    ChartWindow* charts = Charts();
    ASSERT_NE(charts, nullptr);
    EXPECT_TRUE(charts->isVisible());
    EXPECT_EQ(charts->windowTitle(),
              QString::fromStdString("Tavolin - charts, project " + name_ +
                                     ", last run, TRAINING essays (11 essays)"));
    // Each chart names the project and run under its title, for a picture saved on its own.
    EXPECT_TRUE(charts->View(0)->chart()->title().contains(
        QString::fromStdString("project " + name_ + ", last run, TRAINING essays")));
    ASSERT_EQ(charts->Tabs()->count(), 3);
    EXPECT_EQ(charts->Tabs()->tabText(0), "Observed × predicted");
    // Two of group 1's six essays and one of group 2's five are filed in the wrong group.
    EXPECT_EQ(CellNames(0),
              (std::vector<std::string>{
                  "observed 1, predicted 1: 4 (67%)", "observed 1, predicted 2: 2 (33%)",
                  "observed 2, predicted 1: 1 (20%)", "observed 2, predicted 2: 4 (80%)"}));

    // Save Picture as the user does it: the dialog, a name ending in .svg.
    QTest::qWait(0);
    guitest::AnswerFile(QString::fromStdString(dir_ + "groups.svg"));
    charts->Tabs()->setCurrentIndex(2);
    charts->Tabs()->widget(2)->findChild<QPushButton*>("savePicture")->click();
    const std::string svg = testsupport::ReadFile(dir_ + "groups.svg");
    EXPECT_NE(svg.find(">Group 1<"), std::string::npos) << svg.substr(0, 300);
    EXPECT_NE(svg.find(">Group 2<"), std::string::npos);

    // A PNG at the size the chart shows.
    ASSERT_TRUE(charts->SavePicture(0, QString::fromStdString(dir_ + "heat.png")));
    const QImage png(QString::fromStdString(dir_ + "heat.png"));
    EXPECT_EQ(png.size(), charts->View(0)->size());

    // The next run's charts replace these while the window is open.
    script_->Then(kOptions, [](QWidget* dialog) {
        ClickId(dialog, 240);  // the trial essays
        ClickId(dialog, 230);
    });
    window_->Command(kCmdScore);
    ASSERT_TRUE(script_->Done());
    EXPECT_EQ(charts->windowTitle(), QString::fromStdString("Tavolin - charts, project " + name_ +
                                                            ", last run, TRIAL essays (4 essays)"));
    EXPECT_EQ(CellNames(0),
              (std::vector<std::string>{
                  "observed 1, predicted 1: 2 (100%)", "observed 1, predicted 2: 0 (0%)",
                  "observed 2, predicted 1: 0 (0%)", "observed 2, predicted 2: 2 (100%)"}));
}

TEST_F(ChartWindowTest, CrossValidationGivesTheCommandLinesReportAndLeavesTheDatabase) {
    const std::string db = dir_ + name_ + "/" + name_ + ".db";
    const std::string before = testsupport::ReadFile(db);
    const std::string scratch = testsupport::MakeTempDir("tavolin-gui-tmp-");
    setenv("TMPDIR", scratch.c_str(), 1);
    ASSERT_TRUE(window_->ItemEnabled(kCmdCrossValidate));

    script_->Then("Cross-validate", RunTwoFolds);
    window_->Command(kCmdCrossValidate);
    ASSERT_TRUE(script_->Done());
    const auto cli = RunCli({"crossval", project_, "--folds", "2", "--seed", "7", "--crlf"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(Pane(), cli.out);
    EXPECT_EQ(testsupport::ReadFile(db), before);
    EXPECT_TRUE(fs::is_empty(scratch));

    // One progress window for the whole run, its status naming the fold.
    std::set<QString> captions;
    bool folds = false;
    for (const QString& seen : script_->progress) {
        captions.insert(seen.section(" | ", 0, 0));
        folds |= seen.contains(" | fold 2 of 2: ");
    }
    EXPECT_EQ(captions, (std::set<QString>{"Cross-validation, 2 folds"}));
    EXPECT_TRUE(folds);

    // The fold chart opens, one bar per fold; the project's database works as before.
    ChartWindow* charts = Charts();
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(charts->Tabs()->tabText(0), "Folds");
    int bars = 0;
    for (QAbstractSeries* s : charts->View(0)->chart()->series()) {
        if (auto* series = qobject_cast<QBarSeries*>(s)) bars = series->barSets().front()->count();
    }
    EXPECT_EQ(bars, 2);
    EXPECT_LE(SQL_Statement(1, 1, 3, "select count(*) from calib"), 1);
    SQL_FetchResult(1, 1, 0);
    EXPECT_EQ(SQL_ResultColumnUInt(1, 1, 1), 11u);
    testsupport::RemoveTree(scratch);
}

TEST_F(ChartWindowTest, CancelEndsTheCrossValidationCleanly) {
    const std::string db = dir_ + name_ + "/" + name_ + ".db";
    const std::string before = testsupport::ReadFile(db);
    const std::string scratch = testsupport::MakeTempDir("tavolin-gui-tmp-");
    setenv("TMPDIR", scratch.c_str(), 1);
    ws_.PaneSetText("kept\r\n");
    script_->onProgress = [](ProgressWindow* p) {
        if (p->findChild<QLabel*>("id301")->text().startsWith("fold 1 of 2: Working on")) {
            ClickId(p, 2);
        }
    };
    script_->Then("Cross-validate", RunTwoFolds);
    script_->Then("Cross-validation cancelled. The project was not changed.", PressOk);
    window_->Command(kCmdCrossValidate);
    ASSERT_TRUE(script_->Done());
    EXPECT_EQ(Pane(), "kept\r\n");
    EXPECT_EQ(testsupport::ReadFile(db), before);
    EXPECT_TRUE(fs::is_empty(scratch));
    EXPECT_EQ(Charts(), nullptr);  // nothing to show
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<ProgressWindow*>(w) && w->isVisible());
    }
    EXPECT_LE(SQL_Statement(1, 1, 3, "select count(*) from calib"), 1);
    testsupport::RemoveTree(scratch);
}

}  // namespace
