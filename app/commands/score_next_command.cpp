// SPDX-License-Identifier: Apache-2.0
#include "commands/score_next_command.h"

#include <cstdio>

#include "project/project_info.h"
#include "ui/append_output.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {
namespace {

// The hook is built at first use, so it can be installed at program start whatever the order of
// initialisation.
ScoreNextWindowHook& Hook() {
    static ScoreNextWindowHook hook;
    return hook;
}

// Takes a fraction: 0.873 becomes "87.3 %".
std::string Percent(long double p) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", static_cast<double>(p * 100));
    return text;
}

}  // namespace

void SetScoreNextWindowHook(ScoreNextWindowHook hook) {
    Hook() = std::move(hook);
}

// Ranks are printed from 1, and the list ends at `count` or at the end of the ranking. Scores are
// indexed by group number. The estimate line follows even when no essay is listed.
std::string ScoreNextReport(const ScoreNextLoop& loop, std::size_t count) {
    std::string report =
        "Essays to score next (" + std::string(RankStrategyName(loop.Strategy())) + "):\r\n";
    std::size_t rank = 0;
    for (const RankedEssay& e : loop.Ranked()) {
        if (rank == count) break;
        report += std::to_string(++rank) + ". " + loop.Essay(e).path + "  group " +
                  std::to_string(e.predicted) + " " + Percent(loop.Scores(e)[e.predicted]) +
                  ", runner-up " + std::to_string(e.runnerUp) + "; " + e.why + "\r\n";
    }
    return report + loop.EstimateLine() + "\r\n";
}

void ScoreNext() {
    // A project without a folder of new essays is asked for one.
    std::string folder;
    // A folder name made only of blanks counts as none. When the project does name one, `folder`
    // stays empty and Start falls back to path2new.
    if (gProject.path2new.find_first_not_of(' ') == std::string::npos) {
        folder = Ws().PickFolder("Essays to score next", gProject.path2root);
        if (folder.empty()) return;
    }
    auto loop = std::make_unique<ScoreNextLoop>();
    std::string why;
    Ws().SetPointer(Pointer::Busy);
    const bool started = loop->Start(folder, RankStrategy::Margin, why);
    // The arrow is back before a message box can appear, on failure as on success.
    Ws().SetPointer(Pointer::Arrow);
    if (!started) {
        Ws().MessageBox("Score Next: " + why + ".", kProgramName, Buttons::Ok, Icon::Warning);
        return;
    }
    // The window takes ownership of the loop; without a hook the loop ends with this function.
    if (Hook()) {
        Hook()(std::move(loop));
        return;
    }
    AppendOutput(ScoreNextReport(*loop, 10));
}

}  // namespace tav
