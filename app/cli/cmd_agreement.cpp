// SPDX-License-Identifier: Apache-2.0
// tavolin-cli agreement: the agreement report of a scoring log that a set run wrote; it needs
// neither the project nor its database.
#include "cli/cli_window_system.h"
#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/json_documents.h"
#include "cli/report_output.h"
#include "cli/session.h"
#include "scoring/agreement_report.h"
#include "scoring/scoring_log_reader.h"

namespace cli {

int RunAgreement(const Args& args) {
    const CommandShape shape{"agreement", {{"--json"}, {}}, {"LOG.csv"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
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
    if (parsed.Has("--json")) {
        WriteJson(AgreementJson(run, piped ? std::string("-") : log));
        if (!note.empty()) Message(note.substr(3, note.size() - 5));
    } else {
        WriteReport(tav::RunAgreementReport(run, source) + note);
    }
    return kExitOk;
}

}  // namespace cli
