// SPDX-License-Identifier: Apache-2.0
// The evaluation report's sections beyond the agreement of one run: how to read the figures,
// the acceptance bars, the bootstrap intervals, the second rater, the subgroups, the
// calibration with its reliability diagram, the essays that need a human, and what the report
// was made from (program version, options, essay counts, a digest of the training set).
#pragma once

#include <optional>
#include <string>

#include "evaluation/evaluation_page.h"
#include "scoring/run_record.h"

namespace tav {

// The style rules the sections add to the report's.
const char* EvaluationStyle();

// The sections, in reading order; charts need a Qt application as the report's do.
std::string EvaluationSectionsHtml(const EvaluationPage& page, const ScoringRunRecord& run);

// The closing section on what the report was made from.
std::string ProvenanceHtml(const EvaluationPage& page, const ScoringRunRecord& run,
                           const std::string& projectName);

}  // namespace tav
