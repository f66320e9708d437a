// The error list: the misclassified essays of a set run in a scrollable panel, each with its
// path (a click opens the essay in the user's editor) and detail line. After a Train run each
// entry has a check box and Untrain hands the ticked ones back for untraining.
#pragma once

#include <QDialog>
#include <vector>

#include "scoring/error_list.h"

class QCheckBox;
class QScrollArea;

namespace tav {

class ErrorListWindow : public QDialog {
    Q_OBJECT
  public:
    // `list` is kept by reference: Untrain replaces its paths by the ticked entries.
    ErrorListWindow(MisclassificationList& list, int32_t what, int32_t groups, QWidget* owner);

    QWidget* Panel() const { return panel_; }
    QScrollArea* Area() const { return area_; }

  private:
    void BuildPanel(int32_t groups);
    void Untrain();

    MisclassificationList& list_;
    const bool train_;
    QScrollArea* area_;
    QWidget* panel_;
    QCheckBox* selectAll_ = nullptr;
    std::vector<QCheckBox*> checks_;
};

}  // namespace tav
