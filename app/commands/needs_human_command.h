// SPDX-License-Identifier: Apache-2.0
// Evaluate > Needs a Human: the essays of the last set run that the machine should not score
// alone, with their flags, on the pane and in a list whose entries open the essay (the desktop
// program's window; without one the pane's list is all).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tav {

struct NeedsHumanEntry {
    std::string path;  // where the essay can be read
    // The list's columns: the essay as the run names it, its flags, observed and predicted
    // group, margin, share of known words, words.
    std::vector<std::string> cells;
    std::string caption;  // the essay viewer's: "group 2, predicted 1, too-short"
};

// The heads of the list's columns.
const std::vector<std::string>& NeedsHumanColumns();

void ShowNeedsHuman();

// The desktop program's list; called with the flagged essays and the heading line.
using NeedsHumanListHook =
    std::function<void(const std::vector<NeedsHumanEntry>& entries, const std::string& heading)>;
void SetNeedsHumanListHook(NeedsHumanListHook hook);

}  // namespace tav
