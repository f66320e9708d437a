// SPDX-License-Identifier: Apache-2.0
#include "qt/revealing_table_qt.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTableWidget>

namespace tav {

namespace {

// A figure as the explanation prints it ("1,234.5", "20." for 20.0) as a number.
double Figure(QString text) {
    text.remove(QChar(','));
    return text.toDouble();
}

}  // namespace

std::vector<RevealingRow> RevealingRows(const std::string& explanation, int groups) {
    std::vector<RevealingRow> rows;
    if (groups < 1) return rows;
    // The explanation shows each token as display text already (UTF-8, other bytes spelled).
    const QString text = QString::fromUtf8(explanation);
    static const QRegularExpression lineEnds(QStringLiteral("\\r?\\n"));
    // A row: the token (which may hold blanks itself, a word pair), the frequency, then one
    // share per group, each followed by "%". The masks leave a zero digit blank: 20 reads
    // "20.", 0 reads ".".
    const QString number = QStringLiteral("([0-9,]*\\.[0-9]*|[0-9][0-9,]*)");
    const QRegularExpression row(QStringLiteral("^(.*\\S)\\s+") + number +
                                 QStringLiteral("((?:\\s+(?:%1)\\s*%){%2})\\s*$")
                                     .arg(number.mid(1, number.size() - 2))
                                     .arg(groups));
    static const QRegularExpression share(number + QStringLiteral("\\s*%"));
    for (const QString& line : text.split(lineEnds)) {
        if (line.startsWith(QStringLiteral("Token "))) continue;
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) continue;
        RevealingRow r;
        r.token = m.captured(1).trimmed();
        r.frequency = QString::number(Figure(m.captured(2)), 'f', 2);
        for (auto it = share.globalMatch(m.captured(3)); it.hasNext();) {
            r.odds << QString::number(Figure(it.next().captured(1)), 'f', 1) + QChar('%');
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

QTableWidget* RevealingTable(const std::vector<RevealingRow>& rows, int groups, QWidget* parent) {
    auto* table = new QTableWidget(static_cast<int>(rows.size()), groups + 2, parent);
    table->setObjectName("revealingTable");
    QStringList headings = {QStringLiteral("Token"), QStringLiteral("Freq/1000")};
    for (int g = 1; g <= groups; ++g) headings << QStringLiteral("Group %1").arg(g);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const RevealingRow& row = rows[static_cast<size_t>(r)];
        table->setItem(r, 0, new QTableWidgetItem(row.token));
        QStringList values = {row.frequency};
        values << row.odds;
        for (int c = 0; c < values.size(); ++c) {
            auto* item = new QTableWidgetItem(values[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c + 1, item);
        }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return table;
}

}  // namespace tav
