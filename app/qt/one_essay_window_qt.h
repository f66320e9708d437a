// SPDX-License-Identifier: Apache-2.0
// The one-essay window of the scoring options: a resizable window owned by the options dialog,
// whose only control, edit box 405, fills it and takes the essay that is typed or pasted.
#pragma once

#include <QWidget>
#include <string>

class QPlainTextEdit;

namespace tav {

class OneEssayWindow : public QWidget {
    Q_OBJECT
  public:
    explicit OneEssayWindow(QWidget* owner);

    // The essay as the program's bytes: UTF-8 with "\r\n" line ends, as the pane keeps text.
    std::string EssayBytes() const;
    QPlainTextEdit* Edit() const { return edit_; }

  private:
    QPlainTextEdit* edit_;
};

}  // namespace tav
