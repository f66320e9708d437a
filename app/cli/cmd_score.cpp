// SPDX-License-Identifier: Apache-2.0
// tavolin-cli score: the Score command with its options taken from the command line instead of
// the options dialog; the error list goes to standard error, untraining is its own command.
#include <cstdio>

#include "cli/command_line.h"
#include "cli/evaluation_options.h"
#include "cli/exit_codes.h"
#include "cli/json_documents.h"
#include "cli/output_file.h"
#include "cli/report_output.h"
#include "cli/score_files.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "project/project_info.h"
#include "scoring/agreement_report.h"
#include "scoring/error_list.h"
#include "scoring/run_record.h"
#include "scoring/score_essays.h"
#include "sources/essay_source.h"
#include "text/store_numbers.h"
#include "training/essay_file.h"
#include "training/scoring_options.h"
#include "ui/append_output.h"

namespace cli {

namespace {

// Turns the word into the number that RunScore compares with the tav::kScore constants, so the two
// must agree. The match is exact and case-sensitive; 0 stands for an unknown word.
int WhatNumber(const std::string& word) {
    if (word == "trial") return 1;
    if (word == "train") return 2;
    if (word == "new") return 3;
    if (word == "one") return 4;
    if (word == "files") return 5;
    return 0;
}

// On failure returns false and leaves the reason in why. A lone "-" means standard input, so a
// file of that name has to be given as ./-.
bool ReadEssay(const std::string& source, std::string& text, std::string& why) {
    if (source == "-") return tav::ReadEssayStream(stdin, text, &why);
    return tav::ReadEssayFile(source, text, &why);
}

// The error list without a window: the misclassified essays on standard error, nothing ticked.
int ListErrors(tav::MisclassificationList& list, int32_t what, int32_t) {
    // Standard output is flushed first so that, when both streams go to the same place, the report
    // printed so far comes ahead of this list.
    std::fflush(stdout);
    std::fprintf(stderr, "Misclassified essays (observed, predicted, percent per group):\n");
    // details and paths run in parallel: entry i of both describes the same essay.
    for (size_t i = 0; i < list.Count(); ++i) {
        std::fprintf(stderr, "%s  %s\n", list.details[i].c_str(), list.paths[i].c_str());
    }
    if (what == tav::kScoreTrain) {
        std::fprintf(stderr,
                     "Take training essays out with: tavolin-cli untrain PROJECT.tvl FILE...\n");
    }
    std::fflush(stderr);
    return 0;
}

}  // namespace

// Works in stages: reject bad option combinations, gather the input, open the project, fill the
// global options, score, then write the results. The input is gathered before the opening so that
// a missing file is reported without touching the project. The files form leaves halfway through
// to ScoreFiles.
int RunScore(const Args& args) {
    CommandShape shape{
        "score",
        {{"--stemmed", "--words", "--phrases", "--arguments", "--no-stop-words", "--no-common",
          "--no-rare", "--no-low-info", "--log", "--errors", "--agreement", "--json"},
         {"--model", "--csv", "--glob"}},
        {"PROJECT.tvl", "trial|train|new|one|files"},
        true};
    AddEvaluationOptions(shape.options);
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    EvaluationRequest eval;
    if (auto stop = ParseEvaluation(parsed, "score", eval)) return *stop;
    const int what = WhatNumber(parsed.positional[1]);
    if (what == 0) {
        return UsageError("score", "what to score is trial, train, new, one or files, not '" +
                                       parsed.positional[1] + "'");
    }
    // The count includes the project and the word itself. For one essay it is exact; for files it
    // is a minimum, so "files a.txt b.txt" gives four arguments and passes.
    const size_t wantPositional = what == tav::kScoreOneEssay || what == tav::kScoreFiles ? 3 : 2;
    if (parsed.positional.size() < wantPositional) {
        return UsageError("score", what == tav::kScoreFiles ? "missing PATH" : "missing FILE|-");
    }
    if (parsed.positional.size() > wantPositional && what != tav::kScoreFiles) {
        return UsageError("score",
                          "unexpected argument '" + parsed.positional[wantPositional] + "'");
    }
    int32_t model = tav::kModelMultinomial;
    if (auto stop = ModelOption(parsed, "score", model)) return *stop;
    // These options are refused outright instead of ignored, so a script does not wait for a log
    // or list that will not come.
    if (what == tav::kScoreOneEssay || what == tav::kScoreFiles) {
        for (const char* option : {"--log", "--errors", "--agreement"}) {
            if (parsed.Has(option)) {
                return UsageError("score",
                                  std::string(option) + " does not apply to " +
                                      (what == tav::kScoreOneEssay ? "one essay" : "files"));
            }
        }
    }
    if ((eval.report || eval.needsHuman || eval.calibrated) &&
        (what == tav::kScoreOneEssay || what == tav::kScoreFiles)) {
        return UsageError("score", std::string("the evaluation options do not apply to ") +
                                       (what == tav::kScoreOneEssay ? "one essay" : "files"));
    }
    // An evaluation compares predicted with observed groups, and new essays have none observed.
    // Flagging essays for a human needs no observed group, so that option stays allowed.
    if (eval.report && what == tav::kScoreNew) {
        return UsageError("score",
                          "new essays have no observed groups to evaluate against; "
                          "--needs-human alone applies to them");
    }
    for (const char* option : {"--csv", "--glob"}) {
        if (what != tav::kScoreFiles && parsed.HasValue(option)) {
            return UsageError("score", std::string(option) + " applies to files only");
        }
    }
    // Two documents on one stream could not be told apart by a reader. With --csv naming a real
    // file, both can be written in one run.
    if (parsed.HasValue("--csv") && IsStandardOutput(parsed.values.at("--csv")) &&
        parsed.Has("--json")) {
        return UsageError("score", "--json and --csv - would both write standard output");
    }
    std::vector<tav::EssayToScore> listed;
    if (what == tav::kScoreFiles) {
        const std::vector<std::string> paths(parsed.positional.begin() + 2,
                                             parsed.positional.end());
        // An empty pattern means no filter: files of every name in the given folders are taken.
        const std::string glob = parsed.HasValue("--glob") ? parsed.values.at("--glob") : "";
        if (auto stop = CollectEssays(paths, glob, listed)) return *stop;
    }
    std::string essay, why;
    if (what == tav::kScoreOneEssay && !ReadEssay(parsed.positional[2], essay, why)) {
        Message("cannot read the essay " + parsed.positional[2] + ": " + why);
        // No session exists yet, so the status is returned directly without Finish.
        return kExitUserMustAct;
    }

    Session session(parsed.Has("--yes"));
    // Announced before the project is opened, together with the essays' paths. The paths are
    // copied because listed is still needed by ScoreFiles.
    if (parsed.HasValue("--csv")) {
        std::vector<std::string> essays;
        for (const tav::EssayToScore& e : listed) essays.push_back(e.path);
        session.WillWrite({parsed.values.at("--csv")}, std::move(essays));
    }
    if (int status = session.OpenTrainedWords(parsed.positional[0]); status != kExitOk) {
        return status;
    }
    // Read before the project was opened; its text rules say what the bytes are.
    if (what == 4 && !tav::ToEssayText(parsed.positional[2], essay, tav::gProject.text, &why)) {
        Message("cannot read the essay " + parsed.positional[2] + ": " + why);
        return kExitUserMustAct;
    }

    // A reference to the global options that the scoring reads, so each assignment below takes
    // effect directly. It comes after the opening of the project.
    tav::ScoringOptions& o = tav::gScoringOptions;
    o.What = what;
    o.Model = model;
    o.Stemmed = parsed.Has("--stemmed") ? 1 : 0;
    // As in the options dialog, a stemmed scoring never includes stop words.
    o.StopWords = parsed.Has("--no-stop-words") || o.Stemmed == 1 ? 0 : 1;
    // The --no options work in reverse: these token classes count unless switched off, while
    // Words, Phrases and Arguments below are off unless asked for.
    o.CommonWords = parsed.Has("--no-common") ? 0 : 1;
    o.RareTokens = parsed.Has("--no-rare") ? 0 : 1;
    o.LowInfoTokens = parsed.Has("--no-low-info") ? 0 : 1;
    o.Words = parsed.Has("--words") ? 1 : 0;
    o.Phrases = parsed.Has("--phrases") ? 1 : 0;
    o.Arguments = parsed.Has("--arguments") ? 1 : 0;
    o.ShowErrors = parsed.Has("--errors") ? 1 : 0;
    // The dialog keeps the log box checked for new essays.
    o.LogAll = parsed.Has("--log") || what == tav::kScoreNew ? 1 : 0;
    // Empty unless one essay is being scored.
    o.OneEssayText = essay;

    if (what == tav::kScoreFiles) {
        // Only the global option changes; the local what still says files. ScoreFiles finishes the
        // session itself, so its status is returned as it is.
        o.What = tav::kScoreNew;  // scored as new essays are: no observed group
        SetReportsShown(false);
        return ScoreFiles(parsed, listed, session);
    }

    if (eval.needsHuman && !PrepareFlags(eval)) return session.Finish(kExitUserMustAct);
    // Read before the scoring, so a missing or unsuitable calibration stops the command before the
    // long work starts. The path is made from the project's root folder and name, which are known
    // only once it is open.
    if (eval.calibrated) {
        tav::CalibrationMap map;
        std::string error;
        if (!tav::ReadCalibration(
                tav::CalibrationPath(tav::gProject.path2root, tav::gProject.sname), map, error)) {
            Message(error);
            return session.Finish(kExitUserMustAct);
        }
        // A map made for 4 groups cannot be applied to a project with 5, so the counts must be
        // equal.
        if (map.groups != tav::gProject.incats) {
            Message("the calibration is for " + std::to_string(map.groups) +
                    " groups, the project has " + std::to_string(tav::gProject.incats) +
                    ": make it again with 'crossval --calibrate'");
            return session.Finish(kExitUserMustAct);
        }
        // Set only after the checks above, so a calibration present in eval has been read and fits
        // the project's groups. The code after the scoring relies on that.
        eval.calibration = std::move(map);
    }
    InstallLogColumns(eval);
    EndFlags endFlags;
    // Must be in place before ScoreEssays, which otherwise has no console listing to hand the
    // misclassified essays to.
    tav::SetErrorListHook(ListErrors);
    const bool json = parsed.Has("--json");
    SetReportsShown(!json);
    // A failure does not return at once: the output steps below decide for themselves what can
    // still be written, and the failing status follows after them.
    const bool done = tav::ScoreEssays();
    const tav::ScoringRunRecord& run = tav::LastScoringRun();
    if (what != tav::kScoreOneEssay && parsed.Has("--agreement") && !json) {
        tav::AppendOutput(
            tav::RunAgreementReport(run, std::string(tav::EssaysText(what)) + " essays"));
    }
    std::optional<tav::RunEvaluation> evaluation;
    if (done && (eval.report || eval.needsHuman)) {
        evaluation =
            tav::EvaluateRun(run, eval.options, std::string(tav::EssaysText(what)) + " essays");
        if (!json) {
            // When eval.report is false, the condition above guarantees that eval.needsHuman is
            // set, which is why the second branch may use the flagged part of the evaluation.
            tav::AppendOutput(eval.report ? tav::EvaluationReportText(*evaluation, run)
                                          : tav::NeedsHumanText(*evaluation->needsHuman, run));
        }
    }
    std::optional<tav::ScoringRunRecord> calibrated;
    if (done && eval.calibration) {
        // The calibrated result is a second record beside run, so text and JSON can show both.
        calibrated = tav::CalibratedRun(*eval.calibration, run);
        if (!json) tav::AppendOutput(tav::CalibratedText(*eval.calibration, run, *calibrated));
    }
    // A run that never got to its essays (the recomputation failed) has no document to print.
    if (what != tav::kScoreOneEssay && json && run.groups > 0) {
        // Parts that were not asked for are passed as null pointers.
        WriteJson(ScoreJson(
            run, ProjectPath(parsed.positional[0]), evaluation ? &*evaluation : nullptr,
            calibrated ? &*calibrated : nullptr, eval.calibration ? &*eval.calibration : nullptr));
    }
    if (what == tav::kScoreOneEssay && json && done) {
        WriteJson(OneEssayJson(tav::LastOneEssay(), ProjectPath(parsed.positional[0]),
                               parsed.positional[2]));
    }
    // Comes after the output, so a run that stopped partway can still print its JSON document, yet
    // the command ends with a failing status.
    if (!done) return session.Finish(kExitUserMustAct);
    // New essays are logged without being asked, so the log's path is told only for trial and
    // training essays, where --log requested it.
    if (o.LogAll && what != tav::kScoreNew) {
        Message("scoring log: " + tav::gProject.path2root + tav::gProject.sname + ".csv");
    }
    return session.Finish(kExitOk);
}

}  // namespace cli
