#include "qt/progress_window_qt.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "qt/dialog_units_qt.h"

namespace tav {

ProgressWindow::ProgressWindow(const QString& caption)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(caption);
    setModal(false);
    setFixedSize(DialogRect(*this, 0, 0, 200, 85).size());

    status_ = new QLabel(this);
    status_->setObjectName("id301");
    status_->setGeometry(DialogRect(*this, 25, 7, 150, 12));

    bar_ = new QProgressBar(this);
    bar_->setObjectName("id300");
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setGeometry(DialogRect(*this, 25, 20, 150, 15));

    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName("id2");
    cancel_->setAutoDefault(false);
    cancel_->setGeometry(DialogRect(*this, 80, 50, 40, 14));

    mark_ = new QLabel(this);
    mark_->setObjectName("id302");
    mark_->setGeometry(DialogRect(*this, 0, 0, 1, 1));
    mark_->hide();

    // Cancel only marks the window; the running operation decides when to stop.
    connect(cancel_, &QPushButton::clicked, this, [this] { mark_->setText("cancel"); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void ProgressWindow::SetBar(int position) {
    bar_->setValue(position);
}

void ProgressWindow::SetStatus(const QString& text) {
    status_->setText(text);
}

QString ProgressWindow::CancelMark() const {
    return mark_->text();
}

// The close box ends the window (the operation sees it as cancelled); QDialog would only
// reject, which here marks without closing.
void ProgressWindow::closeEvent(QCloseEvent* event) {
    closedByUser_ = true;
    event->accept();
}

// Escape acts as the Cancel button instead of hiding the window.
void ProgressWindow::reject() {
    mark_->setText("cancel");
}

}  // namespace tav
