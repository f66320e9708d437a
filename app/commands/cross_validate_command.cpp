// SPDX-License-Identifier: Apache-2.0
// Evaluate > Cross-validate...: the command line's cross-validation from the desktop, behind one
// progress window, with the project's database closed while the folds use database 1.
#include <odelix.h>

#include "commands/chart_commands.h"
#include "commands/fold_window_system.h"
#include "project/database_access.h"
#include "project/engine.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "text/store_numbers.h"
#include "ui/append_output.h"
#include "ui/progress.h"
#include "ui/window_system.h"

namespace tav {

namespace {

constexpr char kTitle[] = "Cross-validate";

// The project's database again on database 1, as opening the project left it.
bool ReopenProjectDatabase(std::string& error) {
    int32_t prompt = 0;
    if (!SQL_Okay(SQL_OpenDatabase(kDb, SourceConnection(ProjectSource(gProject)), prompt))) {
        error = "the database " + gProject.sname + " could not be opened again";
        return false;
    }
    return PrepareConnection(error);
}

}  // namespace

CrossValidationSettings& RememberedCrossValidation() {
    static CrossValidationSettings settings;
    return settings;
}

namespace {

// Reads the essays the project has trained (the folds are those, not what its folders hold
// now), runs `steps` folds of work on them behind one progress window with the project's
// database closed, and tells the user how it ended; false when there is nothing to report.
bool RunBehindProgress(
    const std::string& caption, int32_t steps,
    const std::function<bool(const std::vector<std::vector<std::string>>&,
                             const std::function<void(const std::string&)>&, std::string&)>& run) {
    // The folds' own runs are no run of the user's: Agreement and Charts keep offering the last.
    const ScoringRunRecord lastRun = LastScoringRun();
    std::string error;
    bool done = false, cancelled = false;
    // The folds are the essays the project has trained, not what its folders hold now.
    std::vector<std::vector<std::string>> essays;
    if (!ReadTrainedEssays(essays, error)) {
        Ws().MessageBox("Cross-validation failed: " + error, kTitle, Buttons::Ok, Icon::Warning);
        return false;
    }
    const int32_t window = PROGRESS_INIT(0, caption);
    SQL_CloseDatabase(kDb);
    {
        FoldWindowSystem folds(Ws(), window, steps);
        done = run(
            essays, [&folds](const std::string& step) { folds.Step(step); }, error);
        cancelled = folds.Cancelled();
    }
    PROGRESS_SHUTDOWN(window);
    SetLastScoringRun(lastRun);
    std::string reopenError;
    const bool reopened = ReopenProjectDatabase(reopenError);

    if (cancelled) {
        Ws().MessageBox("Cross-validation cancelled. The project was not changed.", kTitle,
                        Buttons::Ok, Icon::Information);
    } else if (!done) {
        Ws().MessageBox("Cross-validation failed: " + error, kTitle, Buttons::Ok, Icon::Warning);
    }
    if (!reopened) {
        Ws().MessageBox("After the cross-validation, " + reopenError, kTitle, Buttons::Ok,
                        Icon::Warning);
    }
    return !cancelled && done;
}

}  // namespace

void CrossValidateProject() {
    const ChartWindowHooks& hooks = ChartWindows();
    CrossValidationSettings settings = RememberedCrossValidation();
    if (!hooks.askSettings || !hooks.askSettings(settings)) return;
    RememberedCrossValidation() = settings;
    CrossValidationResult result;
    if (!RunBehindProgress("Cross-validation, " + std::to_string(settings.folds) + " folds",
                           settings.folds,
                           [&](const auto& essays, const auto& step, std::string& error) {
                               return RunCrossValidation(settings, essays, result, error, step);
                           }))
        return;
    AppendOutput(CrossValidationReport(result));
    if (hooks.showFolds) hooks.showFolds(result);
}

void ShowLearningCurve() {
    const ChartWindowHooks& hooks = ChartWindows();
    CrossValidationSettings settings = RememberedCrossValidation();
    if (!hooks.askSettings || !hooks.askSettings(settings)) return;
    RememberedCrossValidation() = settings;
    LearningCurve curve;
    const int32_t steps = settings.folds * static_cast<int32_t>(CurvePercents().size());
    if (!RunBehindProgress("Learning curve, " + std::to_string(settings.folds) + " folds", steps,
                           [&](const auto& essays, const auto& step, std::string& error) {
                               return RunLearningCurve(settings, essays, curve, error, step);
                           }))
        return;
    AppendOutput(LearningCurveReport(curve));
    if (hooks.showCurve) hooks.showCurve(curve);
}

}  // namespace tav
