// SPDX-License-Identifier: Apache-2.0
#include "commands/window_procedure.h"

#include <odelix.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "commands/commands.h"
#include "commands/pane_files.h"
#include "commands/trained_state.h"
#include "ui/menu_table.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

constexpr size_t kCurrentFileMax = 260;

}  // namespace

bool NamesProjectFile(const std::string& path) {
    std::string upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.find(".TVL") == std::string::npos) return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void OnMainWindowCreate(const std::string& commandLineTail) {
    Modified = false;
    CurrentFile = commandLineTail.substr(0, kCurrentFileMax);
    for (const int32_t id : GrayedAtCreate()) Ws().MenuEnable(id, false);
    SetTitle(CurrentTitle);
    // The tail is taken as it is: a quoted path is not found and nothing opens.
    if (NamesProjectFile(CurrentFile)) {
        RunCommand(kCmdOpenCurrentProject);
    } else if (std::error_code ec; std::filesystem::is_regular_file(CurrentFile, ec)) {
        // Any other file (an essay handed over by the file manager) opens as File > Open
        // opens it: into the pane.
        const std::string path = CurrentFile;
        CurrentFile.clear();
        OpenChosenFile(path);
    }
    RefreshTrainedItems();
}

// The file-list dialog of the scoring run, once it exists, is closed here too.
void OnMainWindowDestroy() {
    SQL_Shutdown();
}

int AskSaveChanges(const std::string& name) {
    const std::string text =
        std::string("Save current changes in ") + (name.empty() ? kUntitled : name) + "?";
    const int answer = Ws().MessageBox(text, kProgramName, Buttons::YesNoCancel, Icon::Question);
    if (answer == kIdYes && RunCommand(kCmdSave) == 0) return kIdCancel;
    return answer;
}

void ShowFileError(const std::string& format, const std::string& name) {
    std::string text = format;
    if (const size_t at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, name.empty() ? kUntitled : name);
    }
    Ws().MessageBox(text, kProgramName, Buttons::Ok, Icon::Warning);
}

bool OnCloseRequest() {
    return !(Modified && AskSaveChanges(CurrentTitle) == kIdCancel);
}

}  // namespace tav
