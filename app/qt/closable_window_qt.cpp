// SPDX-License-Identifier: Apache-2.0
#include "qt/closable_window_qt.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QShortcut>

#include "qt/window_place_qt.h"

namespace tav {

// Gives a window its ways to close and its first appearance. Esc and the button both go to
// QWidget::close, so a window's close handling runs the same for either. ShowWhole places the
// window before showing it and checks its place again afterwards.
QPushButton* MakeClosable(QWidget& window, QBoxLayout& layout) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setObjectName("closeOnEscape");
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
    auto* close = new QPushButton(QStringLiteral("Close"), &window);
    close->setObjectName("close");
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    layout.addLayout(row);
    return close;
}

void ShowWhole(QWidget& window) {
    // A hidden owner counts as none. The owner may be a widget inside a window, so its top-level
    // window is the one to be covered.
    if (const QWidget* owner = window.parentWidget(); owner && owner->isVisible()) {
        PlaceOver(window, *owner->window());
    } else {
        KeepOnScreen(window);
    }
    window.show();
    window.raise();
    window.activateWindow();
    KeepOnScreenOnceFramed(window);
}

}  // namespace tav
