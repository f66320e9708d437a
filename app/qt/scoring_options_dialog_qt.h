// SPDX-License-Identifier: Apache-2.0
// "Scoring and Recalculation Options": the modal dialog every Score command starts with. Its
// controls carry their ids as object names ("id240"); the rules of which box is checked,
// enabled and captioned live in ScoringOptionsForm, which this dialog shows.
#pragma once

#include <QDialog>
#include <QPointer>
#include <map>
#include <string>

#include "qt/one_essay_window_qt.h"
#include "scoring/scoring_options_form.h"

class QAbstractButton;

namespace tav {

class ScoringOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    ScoringOptionsDialog(const ScoringOptions& options, const std::string& sname);

    // After Score: the choices and the one essay's text (empty when its window was not open).
    void StoreInto(ScoringOptions& options) const;
    OneEssayWindow* OneEssay() const { return oneEssay_; }
    const ScoringOptionsForm& Form() const { return form_; }

    // Closing the dialog, by any way, closes the one-essay window it owns.
    void done(int result) override;

  protected:
    bool event(QEvent* event) override;

  private:
    void Build();
    void OnClick(int32_t id);
    void OpenOneEssay();
    void ShowForm();
    // A rectangle in dialog units, widened to Qt's boxes (see Build).
    QRect Widened(int x, int y, int width, int height) const;

    ScoringOptionsForm form_;
    std::map<int32_t, QAbstractButton*> boxes_;
    QPointer<OneEssayWindow> oneEssay_;
    std::string essay_;
    bool activated_ = false;
    double widen_ = 1.0;
};

}  // namespace tav
