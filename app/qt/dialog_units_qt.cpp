// SPDX-License-Identifier: Apache-2.0
#include "qt/dialog_units_qt.h"

#include <QFontMetrics>
#include <QWidget>

namespace tav {

// Names controls by number and turns dialog units into pixels with the metrics of the dialog's
// current font, so a font has to be set before measuring.
QString IdName(int32_t id) {
    return QStringLiteral("id%1").arg(id);
}

QRect DialogRect(const QWidget& dialog, int x, int y, int width, int height) {
    const QFontMetrics metrics(dialog.font());
    const int cx = metrics.averageCharWidth();
    const int cy = metrics.height();
    // Multiplying before dividing keeps precision: 6 units at 7 pixels give 42 / 4 = 10.
    return QRect(x * cx / 4, y * cy / 8, width * cx / 4, height * cy / 8);
}

QRect LetterDialogRect(const QWidget& dialog, int x, int y, int width, int height) {
    const QFontMetrics metrics(dialog.font());
    static const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Averages the 52 letters, rounded to the nearest pixel: 390 pixels give 15, then 16 / 2 = 8.
    const int cx = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    const int cy = metrics.height();
    return QRect(x * cx / 4, y * cy / 8, width * cx / 4, height * cy / 8);
}

}  // namespace tav
