// SPDX-License-Identifier: Apache-2.0
// Evaluate > Needs a Human in the real main window: after a Trial run the list holds the
// flagged essays the command line lists, each row opens its essay in the essay viewer, and
// without a run the command says what to do first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <set>
#include <string>

#include "cli/cli_runner.h"
#include "qt/essay_viewer_qt.h"
#include "qt/needs_human_window_qt.h"
#include "scoring_window.h"

using namespace tav;

namespace {

using guitest::ClickId;
using guitest::PressOk;

class NeedsHumanList : public guitest::ScoringWindow {};

constexpr char kOptions[] = "Scoring and Recalculation Options";

// The essay names of the command line's list: the last field of its lines.
std::set<std::string> CliFlagged(const std::string& out) {
    std::set<std::string> names;
    for (std::size_t at = out.find("   ", out.find("Essays flagged:")); at != std::string::npos;
         at = out.find('\n', at + 1)) {
        const std::size_t end = out.find('\n', at + 1);
        const std::string line = out.substr(at + 1, end - at - 1);
        const std::size_t last = line.rfind("  ");
        if (line.find("margin ") != std::string::npos && last != std::string::npos)
            names.insert(line.substr(last + 2));
        if (end == std::string::npos) break;
    }
    return names;
}

TEST_F(NeedsHumanList, ListsTheFlaggedEssaysAndOpensEach) {
    script_->Then("Score a set of essays first: the list is made from the last scoring run.",
                  PressOk);
    window_->Command(72);

    // A trial essay far shorter than any the model learned from.
    testsupport::WriteFile(dir_ + name_ + "/trial/1-garden/g10.txt", "Roses.\n");
    const auto cli = clitest::RunCli({"score", project_, "trial", "--needs-human"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const std::set<std::string> expected = CliFlagged(cli.out);
    ASSERT_FALSE(expected.empty()) << cli.out;

    script_->Then(kOptions, [](QWidget* dialog) { ClickId(dialog, 230); });
    window_->Command(60);
    ASSERT_TRUE(script_->Done());

    std::set<std::string> listed;
    std::string viewerTitle, viewerText, firstPath;
    script_->Then("Tavolin - needs a human", [&](QWidget* w) {
        auto* window = static_cast<NeedsHumanWindow*>(w);
        QTableWidget* table = window->Table();
        for (int r = 0; r < table->rowCount(); ++r) {
            listed.insert(table->item(r, 0)->text().toStdString());
            EXPECT_FALSE(table->item(r, 1)->text().isEmpty()) << r;
        }
        // A click on the first row's essay opens it.
        firstPath = table->item(0, 0)->toolTip().toStdString();
        const QRect cell = table->visualItemRect(table->item(0, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<EssayViewer*>(top); viewer && viewer->isVisible()) {
                viewerTitle = viewer->windowTitle().toStdString();
                viewerText = viewer->Essay()->toPlainText().toStdString();
                viewer->close();
            }
        }
        ClickId(w, 502);
    });
    window_->Command(72);
    ASSERT_TRUE(script_->Done());
    EXPECT_EQ(listed, expected);
    EXPECT_NE(viewerTitle.find(firstPath), std::string::npos) << viewerTitle << " / " << firstPath;
    EXPECT_EQ(viewerText, testsupport::ReadFile(firstPath));
    EXPECT_TRUE(expected.count("g10.txt"));
    EXPECT_NE(Pane().find("Essays that need a human, last run (TRIAL essays)"), std::string::npos);
}

}  // namespace
