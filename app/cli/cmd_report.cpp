// SPDX-License-Identifier: Apache-2.0
// tavolin-cli report: scores the trial (or training) essays as Score does and writes the
// evaluation report as one self-contained HTML file, or the charts as PNG files, without a
// display.
#include "cli/command_line.h"
#include "cli/evaluation_options.h"
#include "cli/exit_codes.h"
#include "cli/pictures_output.h"
#include "cli/report_output.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "project/project_info.h"
#include "scoring/run_record.h"
#include "scoring/score_essays.h"
#include "text/store_numbers.h"
#include "training/scoring_options.h"
#include "training/statistics.h"

namespace cli {

// Settles the arguments and the output targets first, then opens the project, scores once and
// hands that one run to the writer of the HTML file and charts.
int RunReport(const Args& args) {
    CommandShape shape{"report",
                       {{"--words", "--phrases", "--arguments"}, {"--model", "--html", "--png"}},
                       {"PROJECT.tvl"},
                       true};
    AddEvaluationOptions(shape.options);
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    EvaluationRequest eval;
    if (auto stop = ParseEvaluation(parsed, "report", eval)) return *stop;
    if (parsed.positional.size() > 2) {
        return UsageError("report", "unexpected argument '" + parsed.positional[2] + "'");
    }
    const std::string what = parsed.positional.size() > 1 ? parsed.positional[1] : "trial";
    if (what != "trial" && what != "train") {
        return UsageError("report",
                          "the essays to report on are trial or train, not '" + what + "'");
    }
    // Checked before the project is opened, so a command with nowhere to write fails at once
    // instead of after a full scoring.
    const PictureTargets targets = PictureTargetsOf(parsed);
    if (!targets.Any())
        return UsageError("report", "say where the report goes: --html FILE or --png DIR");
    // Built as a separate object and copied over the global options once the project is open.
    // Fields not set here therefore get the defaults of ScoringOptions, not whatever the global
    // held before.
    tav::ScoringOptions options;
    if (auto stop = ModelOption(parsed, "report", options.Model)) return *stop;
    options.What = what == "train" ? tav::kScoreTrain : tav::kScoreTrial;
    options.Words = parsed.Has("--words") ? 1 : 0;
    options.Phrases = parsed.Has("--phrases") ? 1 : 0;
    options.Arguments = parsed.Has("--arguments") ? 1 : 0;

    Session session(parsed.Has("--yes"));
    session.WillWrite({targets.html});
    const std::string project = ProjectPath(parsed.positional[0]);
    if (int status = session.OpenTrainedWords(parsed.positional[0]); status != kExitOk) {
        return status;
    }
    tav::gScoringOptions = options;
    // The evaluation's sections come with any of its options; the flags then too.
    const bool evaluated = eval.report || eval.needsHuman;
    // Fills in default settings when none were given; settings from the command line are kept. It
    // has to precede PrepareFlags, which works from the same request.
    if (evaluated && !eval.options.needsHuman) eval.options.needsHuman = tav::NeedsHumanSettings{};
    if (evaluated && !PrepareFlags(eval)) return session.Finish(kExitUserMustAct);
    // Not used by name again: its effect lies in its lifetime, which spans the scoring and ends at
    // every return below.
    EndFlags endFlags;
    SetReportsShown(false);  // the run's own report: the HTML file holds it
    if (!tav::ScoreEssays()) return session.Finish(kExitUserMustAct);
    const tav::DatabaseStatistics statistics = tav::CollectDatabaseStatistics();
    // A reference to the record of the latest scoring, so it is taken after ScoreEssays has
    // succeeded.
    const tav::ScoringRunRecord& run = tav::LastScoringRun();
    // Stays empty when no evaluation option was given; the writer then gets a null pointer in
    // place of the page.
    std::optional<tav::EvaluationPage> page;
    if (evaluated) {
        page.emplace();
        page->evaluation =
            tav::EvaluateRun(run, eval.options, std::string(tav::EssaysText(run.what)) + " essays");
        page->options = EvaluationOptionsText(eval);
        page->training = eval.training;
    }
    return session.Finish(
        WriteRunPictures(targets, project, &statistics, run, page ? &*page : nullptr));
}

}  // namespace cli
