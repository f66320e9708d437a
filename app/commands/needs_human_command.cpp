// SPDX-License-Identifier: Apache-2.0
#include "commands/needs_human_command.h"

#include <cstdio>

#include "evaluation/run_evaluation.h"
#include "evaluation/training_set.h"
#include "project/checked_statement.h"
#include "project/project_file.h"
#include "project/project_info.h"
#include "scoring/run_record.h"
#include "text/store_numbers.h"
#include "ui/append_output.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// The one hook shared by SetNeedsHumanListHook and ShowNeedsHuman; it is built at first use and
// stays empty until a list is set.
NeedsHumanListHook& Hook() {
    static NeedsHumanListHook hook;
    return hook;
}

// Where the run read the essay; for a run read back from elsewhere, Trial and New runs name an
// essay by its file name in its group's folder, Train runs by the path that was trained.
std::string ReadablePath(const ScoringRunRecord& run, const ScoredEssay& e) {
    if (!e.path.empty()) return e.path;
    const ProjectInfo& p = gProject;
    if (run.what == kScoreTrain) return e.file;
    if (run.what == kScoreNew) return WithSlash(p.path2new) + e.file;
    // An unknown group (0) or one beyond the trial folders has no folder to join, so the file name
    // alone is returned.
    if (e.observed > 0 && e.observed < static_cast<int32_t>(p.path2trial.size()))
        return WithSlash(p.path2trial[e.observed]) + e.file;
    return e.file;
}

}  // namespace

// The order must match the cells ShowNeedsHuman builds for each entry, since a cell is tied to its
// head by position only.
const std::vector<std::string>& NeedsHumanColumns() {
    static const std::vector<std::string> columns = {
        "Essay (click to view)", "Flags", "Group", "Predicted", "Margin", "Known words", "Words"};
    return columns;
}

void SetNeedsHumanListHook(NeedsHumanListHook hook) {
    Hook() = std::move(hook);
}

// Flags the essays of the last run against the word counts of the trained essays. The text goes to
// the pane in any case; the entries are built only when a list hook is set.
void ShowNeedsHuman() {
    const ScoringRunRecord& run = LastScoringRun();
    if (run.what != kScoreTrial && run.what != kScoreTrain && run.what != kScoreNew) {
        Ws().MessageBox("Score a set of essays first: the list is made from the last scoring run.",
                        "Needs a Human", Buttons::Ok, Icon::Information);
        return;
    }
    TrainingSet training;
    if (!ReadTrainingSet(training)) {
        Ws().MessageBox("The trained essays could not be listed: " + TakeDatabaseFailure(),
                        "Needs a Human", Buttons::Ok, Icon::Warning);
        return;
    }
    // The same settings serve the length range and the flagging, so both work with the same
    // thresholds.
    const NeedsHumanSettings settings;
    const NeedsHumanList list = FlagEssays(run, settings, LengthRangeOf(training.words, settings),
                                           HumanScores(run, nullptr));
    const std::string heading =
        "Essays that need a human, last run (" + std::string(EssaysText(run.what)) + " essays)";
    AppendOutput(heading + "\r\n" + NeedsHumanText(list, run));
    if (!Hook()) return;
    std::vector<NeedsHumanEntry> entries;
    for (const FlaggedEssay& f : list.flagged) {
        const ScoredEssay& e = run.essays[f.essay];
        char margin[32];
        std::snprintf(margin, sizeof margin, "%.3f", Margin(e.probabilities));
        // Needs at least one kept word, which also avoids a division by zero, and a known count
        // that is not negative. The division drops the fraction: 7 known of 9 kept shows 77%.
        const std::string known = e.keptWords > 0 && e.knownWords >= 0
                                      ? std::to_string(100 * e.knownWords / e.keptWords) + "%"
                                      : std::string("-");
        // The group part is left out when no group was observed, giving for example "predicted 1,
        // too-short".
        const std::string caption =
            (e.observed ? "group " + std::to_string(e.observed) + ", " : std::string()) +
            "predicted " + (e.predicted ? std::to_string(e.predicted) : std::string("none")) +
            ", " + FlagsText(f.flags);
        // An essay without an id is shown by its file name. Zero kept words show as "0" here
        // although the known share beside them is "-"; only a negative count becomes "-".
        entries.push_back({ReadablePath(run, e),
                           {e.id.empty() ? e.file : e.id, FlagsText(f.flags),
                            e.observed ? std::to_string(e.observed) : "-",
                            e.predicted ? std::to_string(e.predicted) : "none", margin, known,
                            e.keptWords >= 0 ? std::to_string(e.keptWords) : "-"},
                           caption});
    }
    // The heading ends with flagged of scored essays, such as "3 of 40".
    Hook()(entries, heading + ": " + std::to_string(entries.size()) + " of " +
                        std::to_string(run.essays.size()));
}

}  // namespace tav
