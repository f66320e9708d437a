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
#include "project/project_info.h"
#include "text/store_numbers.h"
#include "training/statistics.h"
#include "ui/progress.h"

namespace cli {

namespace {

constexpr long kMostFolds = 100;

}  // namespace

int RunCrossval(const Args& args) {
    const CommandShape shape{"crossval",
                             {{"--words", "--phrases", "--arguments", "--json"},
                              {"--folds", "--model", "--seed", "--html", "--png"}},
                             {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    tav::CrossValidationSettings settings;
    long folds = 5;
    if (parsed.HasValue("--folds") &&
        (!ParseInt(parsed.values.at("--folds"), folds) || folds < 2 || folds > kMostFolds)) {
        return UsageError("crossval", "--folds is a whole number from 2 to " +
                                          std::to_string(kMostFolds) + ", not '" +
                                          parsed.values.at("--folds") + "'");
    }
    settings.folds = static_cast<int32_t>(folds);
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
        o.Model = name == "bernoulli" ? tav::kModelBernoulli : tav::kModelMultinomial;
    }
    o.Words = parsed.Has("--words") ? 1 : 0;
    o.Phrases = parsed.Has("--phrases") ? 1 : 0;
    o.Arguments = parsed.Has("--arguments") ? 1 : 0;
    if (!o.Words && !o.Phrases && !o.Arguments) o.Words = 1;

    const bool json = parsed.Has("--json");
    // "--html -" puts the HTML report on standard output, in place of the text report.
    const bool htmlOut = parsed.HasValue("--html") && IsStandardOutput(parsed.values.at("--html"));
    if (htmlOut && json) {
        return UsageError("crossval", "--json and --html - would both write standard output");
    }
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
    if (!tav::ReadTrainedEssays(essays, error)) {
        Message("cross-validation failed: " + error);
        return kExitUserMustAct;
    }
    // The report's project section counts the same trained essays the folds are dealt from.
    const tav::DatabaseStatistics statistics = tav::CollectDatabaseStatistics();
    session.CloseDatabase();  // the folds' scratch databases use database 1

    tav::CrossValidationResult result;
    if (!tav::RunCrossValidation(settings, essays, result, error,
                                 [](const std::string& step) { Message(step); })) {
        // Ended by a signal: the program says so as it exits.
        if (tav::InterruptSignal() != 0) return kExitUserMustAct;
        Message("cross-validation failed: " + error);
        return kExitUserMustAct;
    }
    if (json) {
        WriteJson(CrossValidationJson(result, project));
    } else if (!htmlOut) {
        SetReportsShown(true);
        WriteReport(tav::CrossValidationReport(result));
    }
    if (const PictureTargets pictures = PictureTargetsOf(parsed); pictures.Any()) {
        return session.Finish(WriteCrossValidationPictures(pictures, project, &statistics, result));
    }
    return session.Finish(kExitOk);
}

}  // namespace cli
