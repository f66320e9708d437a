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
    // The designed 150 units cut the longer texts ("... in set 1 of 5"): the window widens
    // for them, around its centre, and its controls stay centred.
    const int needed = status_->fontMetrics().horizontalAdvance(text) + 4;
    if (needed <= status_->width()) return;
    const int margin = status_->x();
    const int grow = needed - status_->width();
    const QPoint centre = frameGeometry().center();
    setFixedWidth(width() + grow);
    status_->resize(needed, status_->height());
    for (QWidget* w : {static_cast<QWidget*>(bar_), static_cast<QWidget*>(cancel_)})
        w->move(w->x() + grow / 2, w->y());
    status_->move(margin, status_->y());
    move(centre - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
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
