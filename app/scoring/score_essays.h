// The Score command: asks for the scoring options, recomputes the probabilities of every coded
// token kind, then scores either the one typed essay (with a verdict in words) or a whole set of
// essay files (table of observed against predicted groups, accuracy, scoring log, error list).
#pragma once

#include <cstdint>
#include <functional>

#include "training/scoring_options.h"

namespace tav {

// False when the run was not done or not done whole (dialog cancelled, no text, an essay that
// could not be read, a scoring log that could not be written); the user has been told.
bool ScoreEssays();

// The options dialog: returns 1 when closed by Score, having written its choices into the
// options. The desktop program installs its dialog; without one the options are taken as the
// caller (the batch command line, a test) left them, as if Score had been pressed. Returns the
// hook it replaces, so that runs the program makes itself can put the dialog aside.
using ScoringOptionsDialogHook = std::function<int(ScoringOptions& options)>;
ScoringOptionsDialogHook SetScoringOptionsDialogHook(ScoringOptionsDialogHook hook);

}  // namespace tav
