// SPDX-License-Identifier: Apache-2.0
#include "commands/agreement_command.h"

#include "scoring/agreement_report.h"
#include "scoring/scoring_log_reader.h"
#include "text/store_numbers.h"
#include "ui/append_output.h"
#include "ui/window_system.h"

namespace tav {

// Finds the scoring run to evaluate and appends its agreement report to the pane.
// ChooseEvaluatedRun takes the last run from memory or reads a log from disk, and fills run and
// source either way. Its callers must use them only after it returns true, because a cancelled
// dialog or a failed read ends in false.
bool ChooseEvaluatedRun(const RunChoice& choice, ScoringRunRecord& run, std::string& source,
                        std::string* note) {
    const ScoringRunRecord& last = LastScoringRun();
    // New essays have no observed groups, so only a Trial or Train run is offered.
    if (last.what == kScoreTrial || last.what == kScoreTrain) {
        const std::string essays = std::string(EssaysText(last.what)) + " essays";
        const int answer =
            Ws().MessageBox(choice.question + (" (" + essays) +
                                ")?\r\n\r\nYes: the last run.  No: choose a scoring log.",
                            choice.title, Buttons::YesNoCancel, Icon::Question);
        if (answer == kIdCancel) return false;
        // Any answer other than Yes or Cancel falls through to the file dialog, where a last run
        // of new essays also leads, without a question.
        if (answer == kIdYes) {
            run = last;
            source = "last run, " + essays;
            return true;
        }
    }
    const std::string path =
        Ws().PickOpenFile("Open scoring log", "Scoring logs (*.csv);;All files (*)");
    if (path.empty()) return false;
    std::string error;
    if (!ReadScoringLog(path, run, error, note)) {
        Ws().MessageBox(std::string("Cannot ") + choice.prevented + ": " + error, choice.title,
                        Buttons::Ok, Icon::Warning);
        return false;
    }
    source = "scoring log " + path;
    return true;
}

void ShowAgreement() {
    ScoringRunRecord run;
    std::string source;
    const RunChoice choice{"Report the agreement of the last scoring run", "Agreement",
                           "report the agreement"};
    std::string note;
    if (ChooseEvaluatedRun(choice, run, source, &note)) {
        // The note is written by the log reader alone, so for the last run it is empty and adds
        // nothing.
        AppendOutput(RunAgreementReport(run, source) + note);
    }
}

}  // namespace tav
