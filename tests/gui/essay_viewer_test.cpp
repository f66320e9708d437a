// SPDX-License-Identifier: Apache-2.0
// The essay viewer's telling tokens: a table whose group columns are the project's groups, each
// value under its own group's heading, from the explanation the scorer writes.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

#include "project/project_info.h"
#include "qt/essay_viewer_qt.h"
#include "scoring/scorer_explanation.h"

using namespace tav;

TEST(EssayViewer, TokenOddsStandUnderTheirGroups) {
    const ProjectInfo kept = gProject;
    gProject.incats = 3;
    const std::string explanation =
        ExplanationHeading(3) + ExplanationRow("apple pear", 12.5, {0, 0.2, 0.3, 0.5}, 3) +
        ExplanationRow("zebra", 1234.25, {0, 0.9, 0.1, 0.0}, 3) + ExplanationHeading(3) +
        ExplanationRow("äpfel", 3, {0, 0.25, 0.25, 0.5}, 3);
    EssayViewer viewer("essay", "apple pear zebra", explanation, nullptr);
    QTableWidget* table = viewer.Revealing();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 2 + 3);
    for (int g = 1; g <= 3; ++g) {
        EXPECT_EQ(table->horizontalHeaderItem(1 + g)->text(), QStringLiteral("Group %1").arg(g));
    }
    ASSERT_EQ(table->rowCount(), 3);
    const auto cell = [table](int r, int c) { return table->item(r, c)->text().toStdString(); };
    EXPECT_EQ(cell(0, 0), "apple pear");
    EXPECT_EQ(cell(0, 1), "12.50");
    EXPECT_EQ(cell(0, 2), "20.0%");
    EXPECT_EQ(cell(0, 4), "50.0%");
    EXPECT_EQ(cell(1, 0), "zebra");
    EXPECT_EQ(cell(1, 3), "10.0%");
    EXPECT_EQ(cell(2, 0), "äpfel");
    EXPECT_EQ(cell(2, 4), "50.0%");
    gProject = kept;
}
