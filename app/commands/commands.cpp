#include "commands/commands.h"

#include <odelix.h>

#include <string>

#include "commands/agreement_command.h"
#include "ui/menu_table.h"
#include "commands/project_commands.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

constexpr char kVersion[] = "1.03.55d.03.13";
constexpr char kWebAddress[] = "https://tavolin.example.org/";

void ShowAbout() {
    const std::string text = std::string("         TAVOLIN Version ") + kVersion +
                             "\r\n\r\n    Tavolin essay scorer\r\n"
                             "Copyright (c) 2026 the Tavolin developers";
    Ws().MessageBox(text, "About TAVOLIN", Buttons::Ok, Icon::None);
}

// An Options toggle: the check mark lives only in the menu and unlocks one item.
void Toggle(int32_t id) {
    const bool checked = !Ws().MenuChecked(id);
    Ws().MenuCheck(id, checked);
    Ws().MenuEnable(UnlockedBy(id), checked);
}

bool gCommandRunning = false;

}  // namespace

int32_t RunUserCommand(int32_t id) {
    if (gCommandRunning) return (id >= kCmdUndo && id <= kCmdSelectAll) ? RunCommand(id) : 0;
    gCommandRunning = true;
    const int32_t result = RunCommand(id);
    gCommandRunning = false;
    return result;
}

int32_t RunCommand(int32_t id) {
    switch (id) {
        case kCmdExit:
            SQL_CloseDatabase(1);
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
        case kCmdWebSite:
            Ws().OpenExternal(kWebAddress);
            return 0;
        case kCmdAgreement:
            ShowAgreement();
            return 0;
        case 80:
        case 81:
        case 82:
        case 83:
        case 84:
        case kCmdAllowTrainArgs:
            Toggle(id);
            return 0;
        case kCmdNewProject:
        case kCmdOpenProject:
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

        // Not yet carried out; each arrives with its subsystem:
        // 17 open dialog; 12, 13 saving the pane; 14 printing;
        // 40 font; 50 help; 60 scoring.
        default:
            return 0;
    }
}

}  // namespace tav
