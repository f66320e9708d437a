// Dialog units to pixels: x times the dialog font's average character width over 4, y times its
// height over 8, so that layouts given in dialog units keep their proportions.
#pragma once

#include <QRect>

class QWidget;

namespace tav {

QRect DialogRect(const QWidget& dialog, int x, int y, int width, int height);

}  // namespace tav
