// SPDX-License-Identifier: Apache-2.0
#include "commands/pane_files.h"

#include <odelix.h>

#include <cctype>

#include "commands/commands.h"
#include "commands/project_commands.h"
#include "commands/window_procedure.h"
#include "project/project_info.h"
#include "training/essay_file.h"
#include "ui/atomic_file.h"
#include "ui/data_files.h"
#include "ui/menu_table.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

constexpr char kHelpPage[] = "tavolin.html";
constexpr char kWebSite[] = TAVOLIN_WEB_SITE;
constexpr size_t kCurrentTitleMax = 512;

// Linux names are case-sensitive: each pattern comes in both cases.
constexpr char kTextFilter[] = "Text Files (*.txt *.TXT);;Log Files (*.log *.LOG);;All Files (*)";

std::string dialogExtension = "tvl";

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return path.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, kCurrentTitleMax);
}

// Where a dialog starts: the file shown, or else the name the pane would be saved under, in
// the project's folder.
std::string DialogStart() {
    if (!CurrentFile.empty()) return CurrentFile;
    if (CurrentTitle.empty()) return {};
    return gProject.path2root + CurrentTitle;
}

void EnablePaneItems() {
    for (const int32_t id : {kCmdSave, kCmdSaveAs, kCmdPrint}) Ws().MenuEnable(id, true);
}

void LoadTextFile() {
    std::string bytes;
    if (!ReadEssayFile(CurrentFile, bytes)) {
        ShowFileError("Could not read file %s", CurrentTitle);
        return;
    }
    Ws().PaneSetText(bytes);  // the pane ends the text at its first zero byte
    Modified = false;
    SetTitle(CurrentTitle);
    EnablePaneItems();
}

bool NamesTvl(const std::string& path) {
    std::string upper = path;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(".TVL") != std::string::npos;
}

// The save prompt before opening. Its Cancel keeps the pane, and its modified mark, as they
// are: a later close still offers to save them.
bool MayReplacePane() {
    return !(Modified && AskSaveChanges(CurrentTitle) == kIdCancel);
}

void OpenPath(const std::string& path) {
    if (!path.empty()) {
        // Kept whole: a path cut to the classic 260 characters would name another file.
        CurrentFile = path;
        CurrentTitle = BaseName(path);
        if (NamesTvl(CurrentFile))
            RunCommand(kCmdOpenCurrentProject);
        else
            LoadTextFile();
    }
    Modified = false;
}

void OpenCommand(int32_t id) {
    if (!MayReplacePane()) return;
    const bool project = id == kCmdOpenProject;
    OpenPath(Ws().PickPaneFile(false, project ? "Open Project" : "Open Log/Text",
                               project ? kProjectFilter : kTextFilter, dialogExtension,
                               DialogStart()));
}

int32_t SaveCommand(int32_t id) {
    if (id == kCmdSaveAs || CurrentFile.empty()) {
        // From the first Save As on, every dialog of the File menu proposes ".txt".
        dialogExtension = "txt";
        const std::string path =
            Ws().PickPaneFile(true, "Save As", kTextFilter, dialogExtension, DialogStart());
        if (path.empty()) return 0;
        CurrentFile = path;
        CurrentTitle = BaseName(path);
        // The pane still holds the open project's reports: the title keeps naming it.
        const bool project = !gProject.sname.empty() && SQL_DatabaseIsOpen(1) != 0;
        SetTitle(project ? gProject.sname + " - " + CurrentTitle : CurrentTitle);
    }
    if (WritePane(CurrentFile)) {
        Modified = false;
        return 1;
    }
    ShowFileError("Could not write file %s", CurrentTitle);
    return 0;
}

void ShowHelpPage() {
    const std::string page = HelpPagePath();
    if (page.empty()) {
        Ws().MessageBox(std::string("The help page ") + kHelpPage + " was not found.", kProgramName,
                        Buttons::Ok, Icon::Warning);
        return;
    }
    Ws().ShowHelp(page);
}

void OpenWebSite() {
    if (kWebSite[0] == '\0') {
        ShowHelpPage();
        return;
    }
    if (!Ws().OpenAddress(kWebSite)) {
        Ws().MessageBox(std::string("No web browser could open ") + kWebSite + ".", kProgramName,
                        Buttons::Ok, Icon::Warning);
    }
}

}  // namespace

const std::string& FileDialogExtension() {
    return dialogExtension;
}

void ResetFileDialogExtension() {
    dialogExtension = "tvl";
}

std::string WebSiteAddress() {
    return kWebSite;
}

std::string HelpPagePath() {
    return FindDataFile(kHelpPage);
}

int32_t WritePane(const std::string& path) {
    return ReplaceFile(path, Ws().PaneText()) ? 1 : 0;
}

void OpenChosenFile(const std::string& path) {
    if (MayReplacePane()) OpenPath(path);
}

int32_t RunPaneCommand(int32_t id) {
    switch (id) {
        case kCmdOpenProject:
        case kCmdOpenText:
            OpenCommand(id);
            return 0;
        case kCmdSave:
        case kCmdSaveAs:
            return SaveCommand(id);
        case kCmdPrint:
            if (Ws().PrintPane(CurrentTitle) == 0)
                ShowFileError("Could not print file %s", CurrentTitle);
            return 0;
        case kCmdFont:
            Ws().ChoosePaneFont();
            return 0;
        case kCmdHelp:
            ShowHelpPage();
            return 0;
        case kCmdWebSite:
            OpenWebSite();
            return 0;
        default:
            return 0;
    }
}

}  // namespace tav
