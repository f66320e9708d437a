// SPDX-License-Identifier: Apache-2.0
// The "Needs a Human" list: the flagged essays of the last set run, one row each with its flags
// and figures; a click on a row opens the essay in the program's essay viewer. Like the error
// list, it opens large enough for its columns within the screen.
#pragma once

#include <QDialog>
#include <vector>

#include "commands/needs_human_command.h"

class QTableWidget;

namespace tav {

class NeedsHumanWindow : public QDialog {
    Q_OBJECT
  public:
    NeedsHumanWindow(std::vector<NeedsHumanEntry> entries, const QString& heading, QWidget* owner);
    QTableWidget* Table() const { return table_; }
    // Opens entry i's essay (from 0), as a click on its row does.
    void OpenEssay(int row);

  private:
    std::vector<NeedsHumanEntry> entries_;
    QTableWidget* table_;
};

// Makes Evaluate > Needs a Human show the window, owned by `owner`; nullptr removes it.
void InstallNeedsHumanWindow(QWidget* owner);

}  // namespace tav
