// SPDX-License-Identifier: Apache-2.0
#include "commands/chart_commands.h"

#include "commands/agreement_command.h"
#include "text/store_numbers.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// Passes scoring runs to the chart window through one static set of hooks, which all functions
// here share. ShowCharts lets the user choose a run first; ChartsFollowRun forwards the last one
// unasked. Both test a hook before use, because calling an empty std::function throws.
ChartWindowHooks& Hooks() {
    static ChartWindowHooks hooks;
    return hooks;
}

}  // namespace

void SetChartWindowHooks(ChartWindowHooks hooks) {
    Hooks() = std::move(hooks);
}

const ChartWindowHooks& ChartWindows() {
    return Hooks();
}

void ShowCharts() {
    ScoringRunRecord run;
    std::string source;
    const RunChoice choice{"Show the charts of the last scoring run", "Charts", "draw the charts"};
    if (!ChooseEvaluatedRun(choice, run, source)) return;
    // The last run is offered only when it is Trial or Train, so new essays can arrive here only
    // from a log.
    if (run.what == kScoreNew) {
        Ws().MessageBox("New essays have no observed groups: there is nothing to chart.",
                        choice.title, Buttons::Ok, Icon::Information);
        return;
    }
    if (Hooks().showRun) Hooks().showRun(run, source);
}

void ChartsFollowRun() {
    const ScoringRunRecord& run = LastScoringRun();
    if (Hooks().runScored && (run.what == kScoreTrial || run.what == kScoreTrain))
        Hooks().runScored(run);
}

}  // namespace tav
