// SPDX-License-Identifier: Apache-2.0
#include "qt/needs_human_window_qt.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "qt/essay_viewer_qt.h"
#include "qt/modal_run_qt.h"
#include "text/display_text.h"

namespace tav {

// Lists the flagged essays in a read-only table and opens the essay behind a clicked row.
// InstallNeedsHumanWindow registers a hook, and each call of that hook builds the window with its
// own copy of the entries and runs it modally. The constructor fills one table row per entry in
// vector order, so a row number is also the index that OpenEssay uses into entries_. Sorting or
// filtering the table alone would break that link.
NeedsHumanWindow::NeedsHumanWindow(std::vector<NeedsHumanEntry> entries, const QString& heading,
                                   QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      entries_(std::move(entries)) {
    setWindowTitle(QStringLiteral("Tavolin - needs a human"));
    setObjectName(QStringLiteral("needsHuman"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("heading"));
    layout->addWidget(title);

    const std::vector<std::string>& columns = NeedsHumanColumns();
    table_ =
        new QTableWidget(static_cast<int>(entries_.size()), static_cast<int>(columns.size()), this);
    table_->setObjectName(QStringLiteral("list"));
    QStringList heads;
    for (const std::string& c : columns) heads << QString::fromStdString(c);
    table_->setHorizontalHeaderLabels(heads);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->setVisible(false);
    for (int r = 0; r < static_cast<int>(entries_.size()); ++r) {
        const NeedsHumanEntry& e = entries_[r];
        // Bounded by both the entry's cells and the column count: a short entry leaves the rest of
        // its row empty, and surplus cells are dropped.
        for (int c = 0; c < static_cast<int>(e.cells.size()) && c < table_->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromUtf8(DisplayToken(e.cells[c])));
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0) {
                item->setForeground(QColor(0, 128, 0));
                item->setToolTip(QString::fromUtf8(DisplayToken(e.path)));
            }
            table_->setItem(r, c, item);
        }
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) { OpenEssay(row); });
    layout->addWidget(table_);

    auto* close = new QPushButton(QStringLiteral("Ok"), this);
    close->setObjectName(QStringLiteral("id502"));
    // A QDialog turns an auto-default button into its default button, and Return would then close
    // the list.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignLeft);

    // Wide enough for every column, within the screen.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Columns of 200, 100 and 150 pixels ask for 490 in all.
    int width = 40;
    for (int c = 0; c < table_->columnCount(); ++c) width += table_->columnWidth(c);
    // The height grows up to 20 row heights: 5 entries count as 6 rows, 30 entries as 20, and the
    // table scrolls to the rest.
    const int height = 120 + table_->rowHeight(0) * std::min<int>(20, entries_.size() + 1);
    // On an available area of 1920 by 1040 the window stays within 1728 by 832.
    resize(std::clamp(width, 480, area.width() * 9 / 10),
           std::clamp(height, 240, area.height() * 8 / 10));
}

void NeedsHumanWindow::OpenEssay(int row) {
    // OpenEssay is public, so the row need not come from a click; one outside the list is ignored.
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    OpenEssayViewer(entries_[row].path, entries_[row].caption, this);
}

void InstallNeedsHumanWindow(QWidget* owner) {
    if (!owner) {
        SetNeedsHumanListHook(nullptr);
        return;
    }
    // The hook can outlive the owner. The QPointer then turns null, and the window opens without a
    // parent on the primary screen instead of using a dangling pointer.
    SetNeedsHumanListHook(
        [owner = QPointer<QWidget>(owner)](const std::vector<NeedsHumanEntry>& entries,
                                           const std::string& heading) {
            NeedsHumanWindow window(entries, QString::fromStdString(heading), owner);
            RunModal(window);
        });
}

}  // namespace tav
