// SPDX-License-Identifier: Apache-2.0
// Evaluate > Charts and Evaluate > Cross-validate... The chart window belongs to the desktop
// program, above this layer: it installs its hooks here. Without them (tests, the command line)
// a command still chooses and computes, and nothing is drawn.
#pragma once

#include <functional>
#include <string>

#include "commands/cross_validation.h"
#include "evaluation/learning_curve.h"
#include "scoring/agreement_report.h"
#include "scoring/run_record.h"

namespace tav {

struct ChartWindowHooks {
    // Shows the charts of a run; `source` names it as the Agreement report would.
    std::function<void(const ScoringRunRecord& run, const std::string& source)> showRun;
    // Shows the charts of a cross-validation, its fold chart first.
    std::function<void(const CrossValidationResult& result)> showFolds;
    // Shows the chart of a learning curve.
    std::function<void(const LearningCurve& curve)> showCurve;
    // A set run has ended: an open chart window follows it.
    std::function<void(const ScoringRunRecord& run)> runScored;
    // Asks for the folds, seed, model and kinds; false when the user cancelled.
    std::function<bool(CrossValidationSettings& settings)> askSettings;
};

void SetChartWindowHooks(ChartWindowHooks hooks);
const ChartWindowHooks& ChartWindows();

// Command 77: the charts of the last Trial or Train run or of a scoring log.
void ShowCharts();

// Tells an open chart window about the run the Score command just made.
void ChartsFollowRun();

// Command 75: cross-validates the open project with the settings the user gives. The folds run
// in scratch databases behind one progress window whose Cancel ends them; the project's
// database is closed meanwhile and opened again afterwards, unchanged. The report goes to the
// pane after what is there, as the command line prints it; then the fold chart opens.
void CrossValidateProject();

// Command 78: the learning curve of the open project, with the Cross-validate dialog's settings
// and as it runs (the folds at each share of the training essays behind one progress window);
// its table goes to the pane and its chart to the chart window.
void ShowLearningCurve();

// The settings the next Cross-validate dialog starts with (the last ones given).
CrossValidationSettings& RememberedCrossValidation();

}  // namespace tav
