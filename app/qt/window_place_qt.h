// SPDX-License-Identifier: Apache-2.0
// The main window's size and position, and the pane's font, from one run to the next. They live
// in a file of their own, "tavolin-window.ini" beside the settings file, which keeps only the
// recent projects. A place saved on a larger screen comes back onto the screen the window is on.
#pragma once

#include <QRect>
#include <string>

class QWidget;

namespace tav {

class MainWindow;

std::string WindowPlaceFile();
// False when no usable place was stored (the caller picks a size); the font comes back either way.
bool RestoreWindowPlace(MainWindow& window);
void SaveWindowPlace(MainWindow& window);

// Moves and, when it must, shrinks a top-level window so that its frame lies inside the
// available area of the screen it is on (or the nearest one).
void KeepOnScreen(QWidget& window);
// KeepOnScreen again once the window system has framed the shown window (the frame's size is
// known only then).
void KeepOnScreenOnceFramed(QWidget& window);
// The frame rectangle `frame` moved, and cut to `area`'s size when larger, to lie inside `area`.
QRect ClampedInto(const QRect& frame, const QRect& area);

// Places a top-level window of its current size beside `anchor`, on the anchor's screen, never
// over it: right of it, else below, left or above, whichever first holds the window whole; when
// none does, on the side with the most room, made small enough to fit there.
void PlaceBeside(QWidget& window, const QWidget& anchor);
// Places a top-level window of its current size over the middle of `over`, made smaller where
// it must be so that it lies whole on `over`'s screen.
void PlaceOver(QWidget& window, const QWidget& over);
// The frame rectangle PlaceBeside chooses for a frame of size `frame` beside the frame `anchor`
// within `area`, `gap` pixels apart.
QRect BesideRect(const QRect& anchor, const QSize& frame, const QRect& area, int gap);

}  // namespace tav
