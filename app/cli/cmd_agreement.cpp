// SPDX-License-Identifier: Apache-2.0
// tavolin-cli agreement: the agreement report of a scoring log that a set run wrote; it needs
// neither the project nor its database.
#include "cli/cli_window_system.h"
#include "cli/command_line.h"
#include "cli/evaluation_options.h"
#include "cli/exit_codes.h"
#include "cli/json_documents.h"
#include "cli/report_output.h"
#include "cli/session.h"
#include "scoring/agreement_report.h"
#include "scoring/scoring_log_reader.h"
#include "text/store_numbers.h"

namespace cli {

int RunAgreement(const Args& args) {
    CommandShape shape{"agreement", {{"--json"}, {}}, {"LOG.csv"}};
    AddEvaluationOptions(shape.options);
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    EvaluationRequest eval;
    if (auto stop = ParseEvaluation(parsed, "agreement", eval)) return *stop;
    // "-" is standard input: a log piped in from elsewhere.
    const bool piped = parsed.positional[0] == "-";
    const std::string log = piped ? "-" : ProjectPath(parsed.positional[0]);
    tav::ScoringRunRecord run;
    std::string error, note;
    if (!tav::ReadScoringLog(log, run, error, &note)) {
        Message(error);
        return kExitUserMustAct;
    }
    const std::string source = piped ? "scoring log from standard input" : "scoring log " + log;
    std::optional<tav::RunEvaluation> evaluation;
    // A log keeps no word counts: of the flags, the margin and the discrepancy apply.
    if ((eval.report || eval.needsHuman) && run.what != tav::kScoreNew)
        evaluation = tav::EvaluateRun(run, eval.options, source);
    if (parsed.Has("--json")) {
        WriteJson(AgreementJson(run, piped ? std::string("-") : log,
                                evaluation ? &*evaluation : nullptr));
        if (!note.empty()) Message(note.substr(3, note.size() - 5));
    } else {
        std::string text = tav::RunAgreementReport(run, source) + note;
        if (evaluation) {
            text += eval.report ? tav::EvaluationReportText(*evaluation, run)
                                : tav::NeedsHumanText(*evaluation->needsHuman, run);
        }
        WriteReport(text);
    }
    return kExitOk;
}

}  // namespace cli
