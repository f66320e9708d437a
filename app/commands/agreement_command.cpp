#include "commands/agreement_command.h"

#include <string>

#include "scoring/agreement_report.h"
#include "scoring/run_record.h"
#include "scoring/scoring_log_reader.h"
#include "ui/append_output.h"
#include "ui/window_system.h"

namespace tav {

namespace {

constexpr char kTitle[] = "Agreement";

}  // namespace

void ShowAgreement() {
    const ScoringRunRecord& last = LastScoringRun();
    // New essays have no observed groups, so only a Trial or Train run is offered.
    if (last.what == 1 || last.what == 2) {
        const std::string essays = std::string(EssaysText(last.what)) + " essays";
        const int answer =
            Ws().MessageBox("Report the agreement of the last scoring run (" + essays +
                                ")?\r\n\r\nYes: the last run.  No: choose a scoring log.",
                            kTitle, Buttons::YesNoCancel, Icon::Question);
        if (answer == kIdCancel) return;
        if (answer == kIdYes) {
            AppendOutput(RunAgreementReport(last, "last run, " + essays));
            return;
        }
    }
    const std::string path =
        Ws().PickOpenFile("Open scoring log", "Scoring logs (*.csv);;All files (*)");
    if (path.empty()) return;
    ScoringRunRecord run;
    std::string error, note;
    if (!ReadScoringLog(path, run, error, &note)) {
        Ws().MessageBox("Cannot report the agreement: " + error, kTitle, Buttons::Ok,
                        Icon::Warning);
        return;
    }
    AppendOutput(RunAgreementReport(run, "scoring log " + path) + note);
}

}  // namespace tav
