// SPDX-License-Identifier: Apache-2.0
// What every window of the program that is not a dialog shares with the dialogs: Esc closes
// it, a Close button at its foot closes it, and it opens whole on its owner's screen.
#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

namespace tav {

// Esc closes `window` (from any of its children that does not take Esc itself), and a Close
// button is added at the right of a new row at the foot of `layout`. Returns the button.
QPushButton* MakeClosable(QWidget& window, QBoxLayout& layout);

// Shows `window` over its owner (or where it is, without one), made smaller where it must be
// so that its frame lies whole on the screen, raised and active.
void ShowWhole(QWidget& window);

}  // namespace tav
