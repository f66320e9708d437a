// SPDX-License-Identifier: Apache-2.0
// tavolin-cli crossval: how well the project's training essays predict each other. The folds'
// models are trained in scratch databases; the project's own database is not opened.
#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/json_documents.h"
#include "cli/output_file.h"
#include "cli/pictures_output.h"
#include "cli/report_output.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "commands/cross_validation.h"
#include "evaluation/calibration_map.h"
#include "evaluation/learning_curve.h"
#include "project/project_info.h"
#include "text/store_numbers.h"
#include "training/statistics.h"
#include "ui/atomic_file.h"
#include "ui/progress.h"

namespace cli {

namespace {

// Inclusive upper bound of --folds, also quoted in the usage error. It keeps the later cast to
// int32_t lossless.
constexpr long kMostFolds = 100;

}  // namespace

// Every option is checked before the session opens, so a usage error returns without touching the
// project. After that the order matters: the trained essays and statistics are read while the
// project's database is open, the database is closed, and only then do the folds run. --curve
// takes a branch of its own that returns before the ordinary cross-validation.
int RunCrossval(const Args& args) {
    const CommandShape shape{"crossval",
                             {{"--words", "--phrases", "--arguments", "--json", "--curve"},
                              {"--folds", "--model", "--seed", "--html", "--png", "--calibrate"}},
                             {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    tav::CrossValidationSettings settings;
    // The 5 stands when --folds is absent, because the test below short-circuits on HasValue.
    // ParseInt accepts only a whole text, so "5x" fails there, while "1" parses and is refused by
    // the range.
    long folds = 5;
    if (parsed.HasValue("--folds") &&
        (!ParseInt(parsed.values.at("--folds"), folds) || folds < 2 || folds > kMostFolds)) {
        return UsageError("crossval", "--folds is a whole number from 2 to " +
                                          std::to_string(kMostFolds) + ", not '" +
                                          parsed.values.at("--folds") + "'");
    }
    settings.folds = static_cast<int32_t>(folds);
    // A negative seed has to be refused here: the cast to uint64_t below would turn -1 into
    // 18446744073709551615 without any complaint.
    long seed = 1;
    if (parsed.HasValue("--seed") && (!ParseInt(parsed.values.at("--seed"), seed) || seed < 0)) {
        return UsageError("crossval", "--seed is a whole number of at least 0, not '" +
                                          parsed.values.at("--seed") + "'");
    }
    settings.seed = static_cast<uint64_t>(seed);
    tav::ScoringOptions& o = settings.options;
    if (parsed.HasValue("--model")) {
        const std::string& name = parsed.values.at("--model");
        if (name != "multinomial" && name != "bernoulli") {
            return UsageError("crossval",
                              "--model is multinomial or bernoulli, not '" + name + "'");
        }
        // Any name but the two was refused above, so the else case can only be multinomial.
        // Without --model the default of ScoringOptions stays.
        o.Model = name == "bernoulli" ? tav::kModelBernoulli : tav::kModelMultinomial;
    }
    o.Words = parsed.Has("--words") ? 1 : 0;
    o.Phrases = parsed.Has("--phrases") ? 1 : 0;
    o.Arguments = parsed.Has("--arguments") ? 1 : 0;
    // Words are the default only when no kind is named. "--phrases" alone therefore gives phrases
    // without words, and "--words --phrases" gives both.
    if (!o.Words && !o.Phrases && !o.Arguments) o.Words = 1;

    // Stays empty without --calibrate, and that emptiness is what later skips the calibration
    // step.
    std::optional<tav::CalibrationMethod> calibrate;
    if (parsed.HasValue("--calibrate")) {
        const std::string& name = parsed.values.at("--calibrate");
        if (name != "isotonic" && name != "platt") {
            return UsageError("crossval", "--calibrate is isotonic or platt, not '" + name + "'");
        }
        // The --curve branch returns before the calibration step, so accepting both options would
        // drop --calibrate without a word.
        if (parsed.Has("--curve")) {
            return UsageError("crossval", "--calibrate and --curve are separate runs");
        }
        calibrate =
            name == "platt" ? tav::CalibrationMethod::kPlatt : tav::CalibrationMethod::kIsotonic;
    }
    const bool json = parsed.Has("--json");
    // "--html -" puts the HTML report on standard output, in place of the text report.
    const bool htmlOut = parsed.HasValue("--html") && IsStandardOutput(parsed.values.at("--html"));
    // Two documents on one stream could not be told apart by whoever reads it. HTML written to a
    // named file goes together with --json.
    if (htmlOut && json) {
        return UsageError("crossval", "--json and --html - would both write standard output");
    }
    // Reports are shown again only just before the text report is written. With --json or "--html
    // -" they stay off to the end, so that nothing else mixes into standard output.
    SetReportsShown(false);  // the folds' own training and scoring reports
    Session session(parsed.Has("--yes"));
    const std::string project = ProjectPath(parsed.positional[0]);
    if (int status = session.OpenTrained(
            project, "nothing trained yet: run 'tavolin-cli train " + project + "' first");
        status != kExitOk) {
        return status;
    }
    // The folds are the essays the project has trained, not what its folders hold now.
    std::vector<std::vector<std::string>> essays;
    std::string error;
    // Needs the project's database, so it comes before CloseDatabase. The runs below work from
    // this list in memory.
    if (!tav::ReadTrainedEssays(essays, error)) {
        Message("cross-validation failed: " + error);
        return kExitUserMustAct;
    }
    // The report's project section counts the same trained essays the folds are dealt from.
    const tav::DatabaseStatistics statistics = tav::CollectDatabaseStatistics();
    session.CloseDatabase();  // the folds' scratch databases use database 1

    if (parsed.Has("--curve")) {
        tav::LearningCurve curve;
        // The callback sends each step through Message to standard error, which leaves standard
        // output to the report or the JSON.
        if (!tav::RunLearningCurve(settings, essays, curve, error,
                                   [](const std::string& step) { Message(step); })) {
            if (tav::InterruptSignal() != 0) return kExitUserMustAct;
            Message("learning curve failed: " + error);
            return kExitUserMustAct;
        }
        if (json) {
            // With "--html -" neither branch runs, because standard output is reserved for the
            // HTML.
            WriteJson(LearningCurveJson(curve, project));
        } else if (!htmlOut) {
            SetReportsShown(true);
            WriteReport(tav::LearningCurveReport(curve));
        }
        // Pictures come on top of the text or JSON, not instead of it. The status of writing them
        // is what goes to Finish, so a failure there can still decide the outcome after the report
        // has gone out.
        if (const PictureTargets pictures = PictureTargetsOf(parsed); pictures.Any()) {
            return session.Finish(
                WriteLearningCurvePictures(pictures, project, &statistics, curve));
        }
        return session.Finish(kExitOk);
    }
    tav::CrossValidationResult result;
    if (!tav::RunCrossValidation(settings, essays, result, error,
                                 [](const std::string& step) { Message(step); })) {
        // Ended by a signal: the program says so as it exits.
        if (tav::InterruptSignal() != 0) return kExitUserMustAct;
        Message("cross-validation failed: " + error);
        return kExitUserMustAct;
    }
    if (calibrate) {
        // The essays of all folds are joined into one list, fold after fold, and a single map is
        // fitted to the whole. With 5 folds of 20 essays each, the fit sees 100 scored essays
        // rather than five separate sets of 20.
        std::vector<tav::ScoredEssay> heldOut;
        for (const tav::FoldResult& f : result.perFold) {
            heldOut.insert(heldOut.end(), f.essays.begin(), f.essays.end());
        }
        tav::CalibrationMap map = tav::FitCalibration(heldOut, result.groups, *calibrate);
        // Copied in before CalibrationText is called, so that the written text is made from a map
        // that already carries the summary of this run.
        map.summary = result.summary;
        // The path comes from the global project's root and name, which are still needed here
        // although the database was closed long before.
        const std::string path = tav::CalibrationPath(tav::gProject.path2root, tav::gProject.sname);
        // A failed write ends the command before the report: neither text, JSON nor pictures
        // follow, only the message and the failure status.
        if (!tav::ReplaceFile(path, tav::CalibrationText(map))) {
            Message("cannot write the calibration " + path);
            return session.Finish(kExitUserMustAct);
        }
        // Goes to standard error, so it does not disturb a JSON or HTML document on standard
        // output.
        Message(std::string("calibration (") + tav::MethodName(*calibrate) + ", " +
                std::to_string(map.essays) + " held-out essays): " + path +
                "; 'score --calibrated' applies it");
    }
    if (json) {
        WriteJson(CrossValidationJson(result, project));
    } else if (!htmlOut) {
        SetReportsShown(true);
        WriteReport(tav::CrossValidationReport(result));
    }
    // Reached with or without --calibrate. The statistics were collected before the database was
    // closed and are passed by address, so they must live until this call returns.
    if (const PictureTargets pictures = PictureTargetsOf(parsed); pictures.Any()) {
        return session.Finish(WriteCrossValidationPictures(pictures, project, &statistics, result));
    }
    return session.Finish(kExitOk);
}

}  // namespace cli
