// SPDX-License-Identifier: Apache-2.0
#include "commands/project_dialog.h"

#include <odelix.h>

#include <filesystem>

#include "commands/join_project.h"
#include "commands/maintenance.h"
#include "commands/new_project.h"
#include "project/engine.h"
#include "project/project_file.h"
#include "project/shared_text_rules.h"
#include "project/store_sql.h"
#include "project/text_rules_choice.h"
#include "text/store_numbers.h"
#include "training/store_queries.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

constexpr char kOpenOnServerTitle[] = "Open a project on a server";

// Whether the project's tables count any token. A project whose database is not open cannot
// say, and is taken as trained: its text rules stay as they are.
bool AnythingTrained() {
    if (SQL_DatabaseIsOpen(kDb) == 0) return true;
    double rows = 0;
    return QueryRow("select count(*) from run1", 1, &rows) != 1 || rows > 0;
}

// A folder that does not exist is made only when the user says so: a mistyped one would
// otherwise be trained from as an empty folder. False when one is not made.
bool MakeMissingFolders(const ProjectInfo& project) {
    for (const std::string& folder : MissingFolders(project)) {
        if (Ws().MessageBox("Create folder " + folder + "?", kProgramName, Buttons::OkCancel,
                            Icon::Question) != kIdOk) {
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Ws().MessageBox("The folder " + folder + " could not be created:\r\n" + ec.message(),
                            kProgramName, Buttons::Ok, Icon::Warning);
            return false;
        }
    }
    return true;
}

// "Open a project on a server": the dialog's groups and folders, the data source's tables.
bool JoinFromDialog(const ServerProject& found, ProjectInfo& project) {
    if (Ws().MessageBox("The data source " + project.sname +
                            " holds a Tavolin project already.\r\nOpen it with a project file "
                            "of your own (its counts stay as they are)?",
                        kOpenOnServerTitle, Buttons::OkCancel, Icon::Question) != kIdOk) {
        return false;
    }
    std::string refusal;
    if (found.groups > project.incats) {
        refusal = "The project in the data source " + project.sname +
                  " has essays trained in group " + std::to_string(found.groups) +
                  "; give it as many groups.";
    } else {
        refusal = CompleteJoinedProject(found, project);
    }
    if (!refusal.empty()) {
        Ws().MessageBox(refusal, kOpenOnServerTitle, Buttons::Ok, Icon::Warning);
        return false;
    }
    if (!CreateProject(project)) return false;
    gProject = project;
    return true;
}

// The counts are per group: another number of groups would leave a trained group out of
// scoring, or score with an empty one. It changes only once the counts are erased.
bool KeepsTrainedGroups(const ProjectInfo& project) {
    if (project.incats == gProject.incats || SQL_DatabaseIsOpen(1) == 0) return true;
    double trained = 0;
    if (QueryRow(EssayTotalSql(), 1, &trained) != 1 || trained <= 0) return true;
    const std::string question = "The project " + gProject.sname + " has essays trained in its " +
                                 std::to_string(gProject.incats) +
                                 " groups, so the number of groups cannot change to " +
                                 std::to_string(project.incats) +
                                 ".\r\nErase the database (every trained count) and change it?";
    if (Ws().MessageBox(question, "Edit Project", Buttons::OkCancel, Icon::Question) != kIdOk) {
        return false;
    }
    return EraseDatabase();
}

}  // namespace

bool ProjectDialogDone(const ProjectForm& form) {
    // Filled into a copy: a Done that stops, and a Cancel after it, leave the open project as
    // it was.
    ProjectInfo project = gProject;
    if (const std::string missing = ApplyProjectForm(form, project); !missing.empty()) {
        Ws().MessageBox(missing, kMoreInformationTitle, Buttons::Ok, Icon::None);
        return false;
    }
    if (const std::string refusal = FolderRefusal(project); !refusal.empty()) {
        Ws().MessageBox(refusal, kProgramName, Buttons::Ok, Icon::Warning);
        return false;
    }
    if (form.mode != kNewProjectMode && TokensDiffer(gProject.text, project.text) &&
        AnythingTrained()) {
        Ws().MessageBox(kTextRulesTrained, kProgramName, Buttons::Ok, Icon::Warning);
        return false;
    }
    if (form.mode == kNewProjectMode) {
        std::string refusal = SourceNameRefusal(project.sname);
        if (refusal.empty()) refusal = NewProjectRefusal(project);
        if (!refusal.empty()) {
            Ws().MessageBox(refusal, kProgramName, Buttons::Ok, Icon::Warning);
            return false;
        }
        if (!MakeMissingFolders(project)) return false;
        // A server kind: the short name names an existing data source, which gets the tables
        // first; the engine it turns out to be goes into dbprogram.
        Engine engine = Engine::Other;
        if (project.dbprogram != kSqliteKind) {
            // A data source that holds a project already is someone else's shared project:
            // the user gets a project file of their own for it instead of a refusal.
            ServerProject found;
            if (ReadServerProject(project.sname, found).empty())
                return JoinFromDialog(found, project);
            refusal = CreateTablesOnDataSource(project.sname, engine, project.text);
            if (refusal.empty()) project.dbprogram = DbProgramOf(engine);
        }
        if (!refusal.empty()) {
            Ws().MessageBox(refusal, kProgramName, Buttons::Ok, Icon::Warning);
            return false;
        }
        if (!CreateProject(project)) return false;
    } else if (!KeepsTrainedGroups(project) || !MakeMissingFolders(project) ||
               !WriteProjectFile(project)) {
        return false;
    } else if (TokensDiffer(gProject.text, project.text) &&
               EngineOfDbProgram(project.dbprogram) != Engine::Sqlite) {
        // Those who join a shared project later read its essays by the new rules too.
        std::string why;
        if (!ReplaceSharedTextRules(project.text, why)) {
            Ws().MessageBox("The text rules could not be kept in the data source: " + why,
                            kProgramName, Buttons::Ok, Icon::Warning);
        }
    }
    gProject = project;
    return true;
}

}  // namespace tav
