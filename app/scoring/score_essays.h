// SPDX-License-Identifier: Apache-2.0
// The Score command: asks for the scoring options, recomputes the probabilities of every coded
// token kind, then scores either the one typed essay (with a verdict in words) or a whole set of
// essay files (table of observed against predicted groups, accuracy, scoring log, error list).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "scoring/scoring_snapshot.h"
#include "training/recompute_probabilities.h"
#include "training/scoring_options.h"
#include "training/token_store.h"

namespace tav {

// False when the run was not done or not done whole (dialog cancelled, no text, an essay that
// could not be read, a scoring log that could not be written); the user has been told.
bool ScoreEssays();

// What a scoring reads from: one snapshot of the committed tables, in which the kinds whose
// stored probabilities are stale (a reader who may not write, a trainer committed since the
// recomputation) are computed from the counts as they are read.
struct ScoringHold {
    ConsistentReads reads;
    ModelReading model;
};

// What every scoring does first: recomputes the probabilities of every coded kind (words when
// none is coded) where they are stale and the user may write, then takes the snapshot in
// `hold`. False when it could not (the user has been told).
bool RecomputeForScoring(std::optional<ScoringHold>& hold);

// The kinds the options code, in order.
std::vector<int32_t> CodedKinds();

// Reads the rows to score against and lets go of the hold; false, after telling the user on
// the pane and in a box, when the database failed.
bool LoadScoringSnapshot(ScoringSnapshot& snapshot, std::optional<ScoringHold>& hold);

// Tells the user, on the pane and in a box, that a database failure stopped the scoring.
void ReportStoppedRun();

// The options dialog: returns 1 when closed by Score, having written its choices into the
// options. The desktop program installs its dialog; without one the options are taken as the
// caller (the batch command line, a test) left them, as if Score had been pressed. Returns the
// hook it replaces, so that runs the program makes itself can put the dialog aside.
using ScoringOptionsDialogHook = std::function<int(ScoringOptions& options)>;
ScoringOptionsDialogHook SetScoringOptionsDialogHook(ScoringOptionsDialogHook hook);

}  // namespace tav
