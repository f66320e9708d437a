// SPDX-License-Identifier: Apache-2.0
// The essay viewer's most telling tokens as a table: a row per token with its frequency per
// 1000 and its odds for each group, one column per group, read from the scorer's explanation
// text (a heading, then a row per token, for each token kind).
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QTableWidget;
class QWidget;

namespace tav {

struct RevealingRow {
    QString token;
    QString frequency;  // per 1000, as the explanation shows it
    QStringList odds;   // one per group, "12.5%"
};

// The rows of `explanation`, every kind's in turn; a line that is no row of `groups` odds is
// passed over.
std::vector<RevealingRow> RevealingRows(const std::string& explanation, int groups);

// A read-only table of the rows: Token, Freq/1000, then "Group 1" ... "Group n".
QTableWidget* RevealingTable(const std::vector<RevealingRow>& rows, int groups, QWidget* parent);

}  // namespace tav
