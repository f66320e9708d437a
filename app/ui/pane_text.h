// SPDX-License-Identifier: Apache-2.0
// How the editor pane holds and counts text, shared by both window-system realisations so that
// the room left for AppendOutput means the same with and without a display.
// The pane keeps UTF-8 with "\r\n" line ends and counts like the classic edit control: a line
// end is two characters, any other character one (two beyond the 16-bit range).
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// The pane's text limit, in pane characters. The classic edit control stopped at 32000, which a
// few reports filled; Qt's editor handles this many comfortably.
inline constexpr int32_t kPaneLimit = 16'000'000;

// The program's bytes as the pane keeps them: cut at the first zero byte, read as UTF-8 when
// valid and as Latin-1 otherwise, every "\r\n", lone "\r" or lone "\n" made one "\r\n".
std::string PaneForm(const std::string& bytes);

// Length in pane characters of a text already in pane form.
int32_t PaneCount(const std::string& paneForm);

// The longest start of a pane-form text that counts at most `limit` characters; never splits
// a character or a line end.
std::string PaneCut(const std::string& paneForm, int32_t limit);

}  // namespace tav
