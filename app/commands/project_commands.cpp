// SPDX-License-Identifier: Apache-2.0
#include "commands/project_commands.h"

#include <odelix.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commands/commands.h"
#include "commands/maintenance.h"
#include "commands/open_project.h"
#include "commands/recent_menu.h"
#include "commands/relink_project.h"
#include "commands/settings.h"
#include "commands/top_tokens.h"
#include "commands/trained_state.h"
#include "commands/window_procedure.h"
#include "project/database_access.h"
#include "project/database_failure.h"
#include "project/engine.h"
#include "project/project_file.h"
#include "project/project_form.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "project/server_place.h"
#include "project/write_log.h"
#include "text/store_numbers.h"
#include "training/statistics.h"
#include "training/training_run.h"
#include "ui/append_output.h"
#include "ui/menu_table.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// The items an open project makes available (ids without an item are ignored by the menu).
// Compact (42) belongs here too: compaction goes through the project's own connection.
void EnableProjectMenus(bool enabled) {
    for (int32_t id = 32; id <= 38; ++id) Ws().MenuEnable(id, enabled);
    for (int32_t id = 70; id <= 75; ++id) Ws().MenuEnable(id, enabled);
    for (int32_t id = 80; id <= 85; ++id) Ws().MenuEnable(id, enabled);
    for (const int32_t id : {kCmdEditProject, kCmdScore, kCmdCompact, kCmdLearningCurve})
        Ws().MenuEnable(id, enabled);
    Ws().MenuEnable(34, false);
    Ws().MenuEnable(35, false);
    if (enabled) return;
    // Without a database the toggles' unlocked items go too.
    for (int32_t toggle = 80; toggle <= 85; ++toggle) {
        Ws().MenuCheck(toggle, false);
        Ws().MenuEnable(UnlockedBy(toggle), false);
    }
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Say(const std::string& text, Icon icon = Icon::None) {
    Ws().MessageBox(text, kProgramName, Buttons::Ok, icon);
}

}  // namespace

void OpenCurrentProject() {
    // Read into a copy: a file that cannot be read, or that names no usable data source, leaves
    // the open project as it was instead of announcing a project that was never loaded.
    ProjectInfo project = gProject;
    switch (const OpenOutcome read = ReadProjectToOpen(CurrentFile, project); read.fault) {
        case OpenFault::None:
            break;
        case OpenFault::NoFile:
        case OpenFault::Unreadable:
            ShowFileError("Could not read project file %s", CurrentFile);
            return;
        case OpenFault::NoName:
        case OpenFault::BadName:
            Say("Project file " + CurrentFile + " names no usable data source", Icon::Warning);
            return;
        case OpenFault::NoGroups:
            Say("Project file " + CurrentFile + " was not opened: it names no groups",
                Icon::Warning);
            return;
        default:
            Say("Project file " + CurrentFile + " was not opened: " + read.detail, Icon::Warning);
            return;
    }
    // A project copied or moved from elsewhere: its data source is made to name the database
    // beside the project file, after asking.
    if (std::string why; NeedsRelink(CurrentFile, project, why)) {
        const std::string question = "The project " + project.sname + " has moved. " + why +
                                     "\r\nRegister the database beside the project file and "
                                     "move the project's folders with it?";
        if (Ws().MessageBox(question, kProgramName, Buttons::OkCancel, Icon::Question) == kIdOk) {
            SQL_CloseDatabase(kDb);
            std::string report;
            if (!RelinkProject(CurrentFile, report) || !ReadProjectFile(CurrentFile, project)) {
                Say("The project " + project.sname + " could not be relinked: " + report,
                    Icon::Warning);
                return;
            }
            AppendOutput(report);
        }
    }
    gProject = project;
    const std::string& sname = gProject.sname;
    CurrentFile.clear();
    CurrentTitle = sname + ".txt";
    SetTitle(sname);

    // A database the project may not reach is never connected to (nor written); the previous
    // project's goes as after any failed open.
    const OpenOutcome opened = OpenProjectDatabase(gProject);
    if (opened.fault == OpenFault::Refused) SQL_CloseDatabase(kDb);
    if (!opened.Ok()) {
        // Every later command would fail in silence on a closed database.
        EnableProjectMenus(false);
        const bool connected =
            opened.fault == OpenFault::Unprepared || opened.fault == OpenFault::OtherEngine;
        std::string why = opened.detail;
        if (opened.fault == OpenFault::NoTables && why.empty())
            why = "the data source '" + sname + "' does not hold a Tavolin token database";
        Say("Database " + sname +
                (connected ? " could not be prepared: " : " could not be opened: ") + why,
            Icon::Warning);
        Modified = false;
        return;
    }
    Say("Project " + sname + " loaded");
    EnableProjectMenus(true);
    Modified = false;
    RememberRecentProject();
    LoadRecentProjects();  // the File menu lists it at once
}

void NewProject() {
    // A cancelled dialog gives back the pane and the title the window had.
    const std::string pane = Ws().PaneText(), file = CurrentFile, title = CurrentTitle,
                      shown = TitleName();
    const bool modified = Modified;
    Ws().PaneSetText("");
    CurrentFile.clear();
    CurrentTitle.clear();
    SetTitle(CurrentTitle);
    Modified = false;
    if (Ws().ShowProjectDialog(kNewProjectMode) == 1) {
        // A new database holds nothing to purge but words and no arguments to list yet.
        for (const int32_t id :
             {kCmdEditProject, 32, 33, 34, 35, kCmdPurgeWords, kCmdScore, kCmdCompact}) {
            Ws().MenuEnable(id, true);
        }
        for (int32_t id = 70; id <= 75; ++id) Ws().MenuEnable(id, true);
        Ws().MenuEnable(kCmdLearningCurve, true);
        for (int32_t id = 80; id <= 85; ++id) Ws().MenuEnable(id, true);
        for (const int32_t id : {34, 35, static_cast<int>(kCmdTopArgs)}) Ws().MenuEnable(id, false);
        SQL_CloseDatabase(kDb);
        const std::string& sname = gProject.sname;
        int32_t prompt = 0;
        std::string error;
        SQL_ErrorClearAll();
        if (!SQL_Okay(SQL_OpenDatabase(kDb, SourceConnection(ProjectSource(gProject)), prompt))) {
            EnableProjectMenus(false);
            Say("Database " + sname + " could not be opened: " + DatabaseMessage(), Icon::Warning);
        } else if (!PrepareConnection(error)) {
            // The statements follow the engine found here, not the previous project's.
            SQL_CloseDatabase(kDb);
            EnableProjectMenus(false);
            Say("Database " + sname + " could not be prepared: " + error, Icon::Warning);
        } else {
            CurrentTitle = sname + ".txt";
            SetTitle(sname);
            Say("Project " + sname + " created");
            WriteLog("Database " + sname + " created");
        }
        LoadRecentProjects();  // creating remembered it: the File menu lists it at once
    } else {
        Ws().PaneSetText(pane);
        CurrentFile = file;
        CurrentTitle = title;
        SetTitle(shown);
        Modified = modified;
        // A refused New puts the open project's database back; should that fail, its commands
        // must not run on a closed database.
        if (SQL_DatabaseIsOpen(kDb) == 0) EnableProjectMenus(false);
        return;
    }
    Modified = false;
}

void EditProject() {
    if (Ws().ShowProjectDialog(kEditProjectMode) != 1) return;
    Say("Project " + gProject.sname + " edited");
    WriteLog("Database " + gProject.sname + " edited");
}

void OpenRecentProject(int32_t id) {
    const std::string entry = RecentItemPath(Ws().MenuText(id));
    const std::string path = FindFoldedPath(entry);
    if (!IsFile(path)) {
        // A click that does nothing leaves the user guessing: say where the project was.
        const std::string question = "The project " + entry +
                                     " is no longer there: it was moved, renamed or deleted.\r\n"
                                     "Remove it from the list of recent projects?";
        if (Ws().MessageBox(question, kProgramName, Buttons::OkCancel, Icon::Question) == kIdOk) {
            ForgetRecentProject(entry);
            const auto kept = static_cast<int32_t>(RecentProjects().size());
            for (int32_t item = kCmdRecentFirst + kept; item <= kCmdRecentLast; ++item) {
                Ws().MenuDelete(item);
            }
            if (kept == 0) Ws().MenuDelete(kRecentSeparatorId);
            LoadRecentProjects();
        }
        return;
    }
    CurrentFile = path;
    RunCommand(kCmdOpenCurrentProject);
}

int32_t RunProjectCommand(int32_t id) {
    switch (id) {
        case kCmdNewProject:
            NewProject();
            break;
        case kCmdEditProject:
            EditProject();
            break;
        case kCmdOpenCurrentProject:
            OpenCurrentProject();
            break;
        case kCmdTrainWords:
            TrainKind(1);
            Ws().MenuEnable(kCmdScore, true);
            break;
        case kCmdTrainPairs:
            TrainKind(2);
            break;
        case kCmdTrainArgs:
            TrainKind(3);
            break;
        case kCmdDatabaseStats:
            AppendOutput(ServerPlaceLine(gProject.sname));
            DatabaseStats();
            break;
        case kCmdPurgeWords:
        case kCmdPurgePairs:
        case kCmdPurgeArgs:
            PurgeInfrequentTokens(id - kCmdPurgeWords + 1);
            break;
        case kCmdCompact:
            CompactDatabaseCommand();
            break;
        case kCmdTopWords:
        case kCmdTopPairs:
        case kCmdTopArgs:
            if (!RefuseUntrained("Top lists")) {
                ListTopTokens(id == kCmdTopWords ? 1 : id == kCmdTopPairs ? 2 : 3);
            }
            break;
        case kCmdEraseWords:
            EraseDatabase();
            break;
        case kCmdErasePairs:
            EraseKindTokens(2);
            break;
        case kCmdEraseArgs:
            EraseKindTokens(3);
            break;
        default:
            if (id >= kCmdRecentFirst && id <= kCmdRecentLast) OpenRecentProject(id);
            break;
    }
    return 0;
}

}  // namespace tav
