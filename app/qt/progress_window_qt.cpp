// SPDX-License-Identifier: Apache-2.0
#include "qt/progress_window_qt.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "qt/dialog_units_qt.h"
#include "ui/progress.h"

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
    stopAll_ = new QPushButton(QStringLiteral("Stop &all"), this);
    stopAll_->setObjectName("id303");
    // Side by side in the middle, each wide enough for "Stopping..." as well.
    const QRect row = DialogRect(*this, 55, 50, 90, 14);
    const int gap = DialogRect(*this, 0, 0, 10, 0).width();
    const int wide = std::max(DialogRect(*this, 0, 0, 40, 0).width(),
                              cancel_->fontMetrics().horizontalAdvance("Stopping...") + gap);
    const int left = row.center().x() - gap / 2 - wide;
    cancel_->setGeometry(left, row.y(), wide, row.height());
    stopAll_->setGeometry(left + wide + gap, row.y(), wide, row.height());
    for (QPushButton* button : {cancel_, stopAll_}) button->setAutoDefault(false);

    mark_ = new QLabel(this);
    mark_->setObjectName("id302");
    mark_->setGeometry(DialogRect(*this, 0, 0, 1, 1));
    mark_->hide();

    // The buttons only mark the window (and ask the run to stop); the running operation
    // decides when to stop.
    connect(cancel_, &QPushButton::clicked, this, [this] { Stop(false); });
    connect(stopAll_, &QPushButton::clicked, this, [this] { Stop(true); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
        // The caption names what Cancel would end (a group and its folder): the window widens
        // so that the title bar shows it whole, up to most of the screen. The title bar's own
        // buttons and icon need some room besides.
        QFont bold = font();
        bold.setBold(true);
        const int title =
            QFontMetrics(bold).horizontalAdvance(caption) * 6 / 5 + 8 * fontMetrics().height();
        Widen(std::min(title, area.width() * 3 / 4) - width());
    }
}

void ProgressWindow::Widen(int grow) {
    if (grow <= 0) return;
    const QPoint centre = frameGeometry().center();
    setFixedWidth(width() + grow);
    // The status line and the bar span the window; the buttons stay in its middle.
    status_->resize(status_->width() + grow, status_->height());
    bar_->resize(bar_->width() + grow, bar_->height());
    for (QPushButton* button : {cancel_, stopAll_})
        button->move(button->x() + grow / 2, button->y());
    move(centre - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void ProgressWindow::SetBar(int position) {
    bar_->setValue(position);
}

void ProgressWindow::SetStatus(const QString& text) {
    status_->setText(text);
    // The designed 150 units cut the longer texts ("... in set 1 of 5"): the window widens
    // for them, around its centre.
    Widen(status_->fontMetrics().horizontalAdvance(text) + 4 - status_->width());
}

void ProgressWindow::Stop(bool all) {
    mark_->setText("cancel");
    if (all) RequestStop(true);
    // Heard at once, though the run ends its current file first. After Cancel the whole run
    // can still be stopped.
    QPushButton* pressed = all ? stopAll_ : cancel_;
    pressed->setText(QStringLiteral("Stopping..."));
    pressed->setEnabled(false);
    if (all) cancel_->setEnabled(false);
    repaint();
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
    Stop(false);
}

}  // namespace tav
