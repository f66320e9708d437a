// SPDX-License-Identifier: Apache-2.0
// Dialog units to pixels: x times the dialog font's average character width over 4, y times its
// height over 8, so that layouts given in dialog units keep their proportions.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

class QWidget;

namespace tav {

QRect DialogRect(const QWidget& dialog, int x, int y, int width, int height);

// The same with the width unit taken from the letters A-Z and a-z, as the classic dialog base
// units are: the font's own average character width is narrower than real words, so texts
// laid out for the classic units would be cut short.
QRect LetterDialogRect(const QWidget& dialog, int x, int y, int width, int height);

// A control's object name from its numeric id ("id440"), by which tests find it.
QString IdName(int32_t id);

}  // namespace tav
