// SPDX-License-Identifier: Apache-2.0
// Train > Score Next...: the teacher's loop from the desktop. The window belongs to the desktop
// program, above this layer: it installs its hook here. Without one (tests, a build without a
// display) the command writes the ranked essays to the pane instead.
#pragma once

#include <functional>
#include <memory>

#include "commands/score_next_loop.h"

namespace tav {

// Opens the window over a started loop (ranked already).
using ScoreNextWindowHook = std::function<void(std::unique_ptr<ScoreNextLoop> loop)>;
void SetScoreNextWindowHook(ScoreNextWindowHook hook);

// Command 33: starts the loop over the project's new essays (a project without a folder of new
// essays is asked for one) and hands it to the window.
void ScoreNext();

// The pane's list of the first `count` essays to score next.
std::string ScoreNextReport(const ScoreNextLoop& loop, std::size_t count);

}  // namespace tav
