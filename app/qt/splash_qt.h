// SPDX-License-Identifier: Apache-2.0
// The splash picture shown at start: a frameless popup near the middle of the main window that
// closes after 2.5 seconds, on a click, or when the menu is first opened.
#pragma once

#include <QWidget>

namespace tav {

class Splash : public QWidget {
    Q_OBJECT
  public:
    // Places itself against `mainWindow` (its size only) and shows itself.
    explicit Splash(const QWidget& mainWindow);
    ~Splash() override;

    static constexpr int kMilliseconds = 2500;
    static constexpr int kWidth = 369;  // the 396-pixel picture loses its right-hand margin
    static constexpr int kHeight = 269;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tav
