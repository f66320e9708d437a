// SPDX-License-Identifier: Apache-2.0
// The essay viewer of the error list: one essay's text, read-only, with its path and groups in
// the title and, when a project is open, the essay's most telling tokens under it. A window of
// the program's own, so that a click on a path shows the essay on any desktop.
#pragma once

#include <QWidget>
#include <string>

class QPlainTextEdit;
class QTableWidget;

namespace tav {

class EssayViewer : public QWidget {
    Q_OBJECT
  public:
    // `text` is the essay's bytes; `title` names it. The telling tokens are left out when
    // `revealing` is empty.
    EssayViewer(const std::string& title, const std::string& text, const std::string& revealing,
                QWidget* owner);

    QPlainTextEdit* Essay() const { return essay_; }
    // The telling tokens' table (nullptr without them).
    QTableWidget* Revealing() const { return revealing_; }

  private:
    QPlainTextEdit* essay_;
    QTableWidget* revealing_ = nullptr;
};

// Opens the essay at `path` in a viewer owned by `owner`, titled with the path and `groups`
// ("group 2, predicted 1"). When the file cannot be read a message box says which and why, and
// nullptr is returned.
EssayViewer* OpenEssayViewer(const std::string& path, const std::string& groups, QWidget* owner);

}  // namespace tav
