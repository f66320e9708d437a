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
    const std::string log = ProjectPath(parsed.positional[0]);
    tav::ScoringRunRecord run;
    std::string error;
    if (!tav::ReadScoringLog(log, run, error)) {
        Message(error);
        return kExitUserMustAct;
    }
    if (parsed.Has("--json")) {
        WriteJson(AgreementJson(run, log));
    } else {
        WriteReport(tav::RunAgreementReport(run, "scoring log " + log));
    }
    return kExitOk;
}

}  // namespace cli
