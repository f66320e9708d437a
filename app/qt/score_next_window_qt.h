// SPDX-License-Identifier: Apache-2.0
// The Score Next window of the teacher's loop: the ranked essays beside the chosen essay's text
// with its evidence shaded, its prediction, runner-up and margin; keys 1..N (and the buttons)
// assign the essay's group, which trains it and re-ranks the list; Undo takes it back; a line
// says how many were graded and how the held-out estimate moves.
#pragma once

#include <QLabel>
#include <QWidget>
#include <memory>
#include <vector>

#include "commands/score_next_loop.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tav {

class ScoreNextWindow : public QWidget {
    Q_OBJECT
  public:
    ScoreNextWindow(std::unique_ptr<ScoreNextLoop> loop, QWidget* owner);

    ScoreNextLoop& Loop() { return *loop_; }
    QListWidget* List() const { return list_; }
    QPlainTextEdit* Text() const { return text_; }
    QLabel* Verdict() const { return verdict_; }
    QLabel* EstimateLabel() const { return estimate_; }
    QPushButton* GroupButton(int group) const { return buttons_.at(group - 1); }
    QPushButton* UndoButton() const { return undo_; }
    // How long the last assignment or undo took to answer (trained, re-scored, re-ranked).
    double LastAnswerSeconds() const { return lastAnswer_; }

    // The essay chosen in the list assigned to `group`; Undo.
    void AssignCurrent(int group);
    void UndoLast();
    // Asks for a folder and ranks its essays instead.
    void ChooseFolder();

  private:
    void Fill(std::size_t keep);
    void ShowCurrent();
    void Failed(const std::string& why);

    std::unique_ptr<ScoreNextLoop> loop_;
    QListWidget* list_;
    QLabel* title_;
    QLabel* verdict_;
    QLabel* legend_;
    QPlainTextEdit* text_;
    QLabel* estimate_;
    QComboBox* strategy_;
    std::vector<QPushButton*> buttons_;
    QPushButton* undo_;
    double lastAnswer_ = 0;
};

// Installs the window as Train > Score Next's (owned by `owner`, one at a time); Remove closes it.
void InstallScoreNextWindowHook(QWidget* owner);
void RemoveScoreNextWindowHook();
ScoreNextWindow* OpenScoreNextWindow();

}  // namespace tav
