// SPDX-License-Identifier: Apache-2.0
// Evaluate > Agreement: the agreement report of the last Trial or Train run, or of a scoring log
// the user picks, appended to the pane after what is there (the run's own report). Evaluate >
// Charts chooses its run the same way.
#pragma once

#include <string>

#include "scoring/run_record.h"

namespace tav {

void ShowAgreement();

// How a command asks for its run: the question offering the last one (" (TRIAL essays)?"
// follows), the boxes' title, and what a log that cannot be read prevents ("Cannot " + it).
struct RunChoice {
    const char* question;
    const char* title;
    const char* prevented;
};

// Offers the last Trial or Train run (Yes/No/Cancel); without one, or after No, the open dialog
// for a scoring log. False when the user cancelled or the log could not be read (the user has
// been told). `source` names the choice ("last run, TRIAL essays" or "scoring log PATH");
// `note`, when given, receives what the log reader says of rows it left out.
bool ChooseEvaluatedRun(const RunChoice& choice, ScoringRunRecord& run, std::string& source,
                        std::string* note = nullptr);

}  // namespace tav
