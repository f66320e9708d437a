// SPDX-License-Identifier: Apache-2.0
// What the open project has trained decides which commands have anything to work on: Score,
// the top lists, Agreement and Charts refuse while nothing is trained, and the grayed items
// say why they are gray (tool tip, status line).
#pragma once

#include <string>

namespace tav {

// True, after telling the user in a box titled `title`, when a project is open whose
// database holds no trained essay: the command that asks must then do nothing.
bool RefuseUntrained(const std::string& title);

// Enables Score and the top lists by what the open project has trained, and gives every item
// that stays gray the reason. Without an open project the items keep their states.
void RefreshTrainedItems();

// The first steps, shown in an empty pane.
std::string FirstStepsText();

}  // namespace tav
