// SPDX-License-Identifier: Apache-2.0
#include "qt/splash_qt.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QTimer>

namespace tav {

// Holds the application's busy cursor for as long as the splash exists: the constructor pushes it
// and the destructor pops it. Timer and mouse press both end in close(), which deletes the object,
// so it must be created with new.
Splash::Splash(const QWidget& mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("splash");
    setAttribute(Qt::WA_DeleteOnClose);
    // Without this, a QWidget subclass does not paint its style sheet's background and border.
    setAttribute(Qt::WA_StyledBackground);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    setStyleSheet("#splash { border: 1px solid black; background: white; }");
    setFixedSize(kWidth, kHeight);

    auto* picture = new QLabel(this);
    picture->setObjectName("id1028");
    picture->setPixmap(QPixmap(":/tavolin/splash.png"));
    picture->setGeometry(1, 1, kWidth, kHeight);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->installEventFilter(this);

    // Placed from the main window's size only: its own left and top are not added.
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // A 1000 by 700 window with a 30-pixel caption gives 316, 201.
    move(mainWindow.width() / 2 - kWidth / 2, mainWindow.height() / 2 - (caption + kHeight) / 2);

    QTimer::singleShot(kMilliseconds, this, &QWidget::close);
    show();
}

Splash::~Splash() {
    QApplication::restoreOverrideCursor();
}

bool Splash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tav
