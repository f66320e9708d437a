// The progress window: caption, status label 301, bar 300, Cancel button 2 and the hidden
// label 302 that Cancel marks with "cancel". Always on top, centred on the screen; the close
// box closes it for good.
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
    QPushButton* cancel_;
    QLabel* mark_;
    bool closedByUser_ = false;
};

}  // namespace tav
