// SPDX-License-Identifier: Apache-2.0
// The progress window: caption, status label 301, bar 300, Cancel button 2, the "Stop all"
// button 303 beside it and the hidden label 302 that Cancel marks with "cancel". Always on top,
// centred on the screen; the close box closes it for good. Cancel ends what the window stands
// for (a group of a run); Stop all asks the whole run to stop, as closing the main window does.
// Either button shows at once that it was heard.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tav {

class ProgressWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ProgressWindow(const QString& caption);

    void SetBar(int position);
    void SetStatus(const QString& text);
    QString CancelMark() const;
    bool ClosedByUser() const { return closedByUser_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    QLabel* status_;
    QProgressBar* bar_;
    // Marks the window cancelled; `all` also stops the run. The buttons say so at once.
    void Stop(bool all);
    // Makes the window `grow` pixels wider around its centre (nothing when not positive).
    void Widen(int grow);

    QPushButton* cancel_;
    QPushButton* stopAll_;
    QLabel* mark_;
    bool closedByUser_ = false;
};

}  // namespace tav
