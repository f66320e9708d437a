// SPDX-License-Identifier: Apache-2.0
#include "commands/commands.h"

#include <odelix.h>

#include <string>

#include "commands/agreement_command.h"
#include "commands/chart_commands.h"
#include "commands/needs_human_command.h"
#include "commands/pane_files.h"
#include "commands/project_commands.h"
#include "commands/trained_state.h"
#include "commands/window_procedure.h"
#include "project/project_info.h"
#include "project/write_log.h"
#include "scoring/score_essays.h"
#include "text/store_numbers.h"
#include "training/scoring_options.h"
#include "ui/append_output.h"
#include "ui/menu_table.h"
#include "ui/progress.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// Carries out the main window's commands by number, handing the larger ones to the project, pane,
// scoring and chart code. User input enters through RunUserCommand, which lets one command run at
// a time and wraps it in start and end notices to the window. RunCommand is the bare dispatch: it
// neither checks nor sets the running flag, so a command sent by the program itself passes even
// while another is at work.
constexpr char kVersion[] = "1.03.55d.03.13";

void ShowAbout() {
    const std::string text = std::string("         TAVOLIN Version ") + kVersion +
                             "\r\n\r\n    Tavolin essay scorer\r\n"
                             "Copyright (c) 2026 the Tavolin developers";
    Ws().MessageBox(text, "About TAVOLIN", Buttons::Ok, Icon::None);
}

// An Options toggle: the check mark lives only in the menu and unlocks one item.
void Toggle(int32_t id) {
    // The new state is derived from the menu itself, as no variable holds it: a checked item
    // becomes unchecked and the item it unlocks is disabled.
    const bool checked = !Ws().MenuChecked(id);
    Ws().MenuCheck(id, checked);
    Ws().MenuEnable(UnlockedBy(id), checked);
}

bool gCommandRunning = false;
// The project whose report the pane received last; empty when none, or the pane was emptied.
std::string gPaneProject;

std::string OpenProjectName() {
    return SQL_DatabaseIsOpen(1) != 0 ? gProject.sname : std::string();
}

}  // namespace

bool CommandIsRunning() {
    return gCommandRunning;
}

// Copy and Select All go straight to RunCommand while another command runs. RunAsUserCommand would
// refuse them, as the flag is already set.
int32_t RunUserCommand(int32_t id) {
    // The pane is read-only meanwhile: only what reads it goes through.
    if (gCommandRunning) return (id == kCmdCopy || id == kCmdSelectAll) ? RunCommand(id) : 0;
    return RunAsUserCommand([id] { return RunCommand(id); });
}

int32_t RunAsUserCommand(const std::function<int32_t()>& command) {
    if (gCommandRunning) return 0;
    gCommandRunning = true;
    RequestStop(false);
    ResetLogWarning();
    ResetOutputSpace();
    // A report of another project than the pane's last one is preceded by that project's name,
    // so that a saved or printed pane tells whose report is whose.
    const std::string project = OpenProjectName();
    if (Ws().PaneLength() == 0) gPaneProject.clear();
    SetReportLead(!project.empty() && !gPaneProject.empty() && project != gPaneProject
                      ? "\r\nProject " + project + "\r\n"
                      : "");
    Ws().CommandRunning(true);
    const int32_t result = command();
    if (AppendedSinceLead() && !OpenProjectName().empty()) gPaneProject = OpenProjectName();
    SetReportLead("");
    // Training, untraining, erasing or opening may have changed what there is to score.
    RefreshTrainedItems();
    gCommandRunning = false;
    Ws().CommandRunning(false);
    return result;
}

int32_t RunCommand(int32_t id) {
    switch (id) {
        case kCmdExit:
            // Asked first: a window kept open by the save prompt keeps its database too.
            if (!OnCloseRequest()) return 0;
            Modified = false;  // answered; the close request does not ask again
            SQL_CloseDatabase(kDb);
            Ws().CloseMainWindow();
            return 0;
        case kCmdUndo:
            Ws().PaneEdit(PaneOp::Undo);
            return 0;
        case kCmdCut:
            Ws().PaneEdit(PaneOp::Cut);
            return 0;
        case kCmdCopy:
            Ws().PaneEdit(PaneOp::Copy);
            return 0;
        case kCmdPaste:
            Ws().PaneEdit(PaneOp::Paste);
            return 0;
        case kCmdDelete:
            Ws().PaneEdit(PaneOp::Clear);
            return 0;
        case kCmdSelectAll:
            Ws().PaneEdit(PaneOp::SelectAll);
            return 0;
        case kCmdAbout:
            ShowAbout();
            return 0;
        case kCmdOpenProject:
        case kCmdOpenText:
        case kCmdSave:
        case kCmdSaveAs:
        case kCmdPrint:
        case kCmdFont:
        case kCmdHelp:
        case kCmdWebSite:
            return RunPaneCommand(id);
        case kCmdAgreement:
            if (!RefuseUntrained("Agreement")) ShowAgreement();
            return 0;
        case kCmdCharts:
            if (!RefuseUntrained("Charts")) ShowCharts();
            return 0;
        case kCmdCrossValidate:
            CrossValidateProject();
            return 0;
        case kCmdLearningCurve:
            ShowLearningCurve();
            return 0;
        case kCmdNeedsHuman:
            ShowNeedsHuman();
            return 0;
        case 80:
        case 81:
        case 82:
        case 83:
        case 84:
        case kCmdAllowTrainArgs:
            Toggle(id);
            return 0;
        case kCmdScore:
            // Scores from untrained counts are no scores: nothing is scored, logged or charted.
            if (RefuseUntrained("Score")) return 0;
            ScoreEssays();
            ChartsFollowRun();
            // The one-essay report leaves the keyboard in the pane, below the verdict.
            if (gScoringOptions.What == kScoreOneEssay) Ws().FocusPane();
            return 0;
        case kCmdNewProject:
        case kCmdEditProject:
        case kCmdOpenCurrentProject:
        case 201:
        case 202:
        case 203:
        case 204:
        case 205:
        case 206:
        case kCmdTrainWords:
        case kCmdTrainPairs:
        case kCmdTrainArgs:
        case kCmdDatabaseStats:
        case kCmdPurgeWords:
        case kCmdPurgePairs:
        case kCmdPurgeArgs:
        case kCmdCompact:
        case kCmdTopWords:
        case kCmdTopPairs:
        case kCmdTopArgs:
        case kCmdEraseWords:
        case kCmdErasePairs:
        case kCmdEraseArgs:
            return RunProjectCommand(id);

        default:
            return 0;
    }
}

}  // namespace tav
