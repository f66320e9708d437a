// SPDX-License-Identifier: Apache-2.0
// The error list: the misclassified essays of a set run, one row each: its path (elided in the
// middle when the window is narrow, whole as tool tip; a click opens the essay in the program's
// essay viewer) and its detail line under the group headings. After a Train run each row has a
// check box and Untrain hands the ticked ones back for untraining. The window opens large
// enough for every column on the screen, and its path column takes what a wider window gives.
#pragma once

#include <QDialog>
#include <vector>

#include "scoring/error_list.h"

class QCheckBox;
class QLabel;
class QScrollArea;

namespace tav {

class ErrorListWindow : public QDialog {
    Q_OBJECT
  public:
    // `list` is kept by reference: Untrain replaces its paths by the ticked entries.
    ErrorListWindow(MisclassificationList& list, int32_t what, int32_t groups, QWidget* owner);

    QWidget* Panel() const { return panel_; }
    QScrollArea* Area() const { return area_; }
    // The text entry i's path label shows at its present width (entries from 1).
    QString ShownPath(int32_t entry) const;

  private:
    void BuildPanel(int32_t groups);
    void Untrain();
    // Select All shows the rows' state: all, some or none ticked.
    void ShowSelection();
    void OpenEssay(int32_t entry);
    // Large enough for the whole panel, within the screen.
    void ChooseSize();

    MisclassificationList& list_;
    const bool train_;
    const int32_t groups_;
    QScrollArea* area_;
    QWidget* panel_;
    QCheckBox* selectAll_ = nullptr;
    std::vector<QCheckBox*> checks_;
    std::vector<QLabel*> paths_;
};

}  // namespace tav
