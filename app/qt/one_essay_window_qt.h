// SPDX-License-Identifier: Apache-2.0
// The one-essay window of the scoring options: a resizable window owned by the options dialog,
// whose edit box 405 fills it and takes the essay that is typed or pasted. When the project has
// a model, the essay's evidence is shaded in the box as it is typed, with the verdict and the
// legend under it.
#pragma once

#include <QWidget>
#include <string>

class QPlainTextEdit;
class QTimer;

#include <memory>

#include "scoring/scoring_snapshot.h"

namespace tav {

class OneEssayWindow : public QWidget {
    Q_OBJECT
  public:
    explicit OneEssayWindow(QWidget* owner);

    // The essay as the program's bytes: UTF-8 with "\r\n" line ends, as the pane keeps text.
    std::string EssayBytes() const;
    QPlainTextEdit* Edit() const { return edit_; }
    // Shades the essay's evidence now (it follows the typing by itself, after a pause). False
    // when there is no model to explain it with.
    bool ShowEvidenceNow();

  private:
    QPlainTextEdit* edit_;
    QWidget* header_ = nullptr;
    QTimer* pause_;
    std::unique_ptr<ScoringSnapshot> model_;
    bool modelTried_ = false;
};

}  // namespace tav
