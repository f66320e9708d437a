#include "commands/project_dialog.h"

#include <filesystem>

#include "commands/new_project.h"
#include "project/project_file.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {

namespace {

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
            refusal = CreateTablesOnDataSource(project.sname, engine);
            if (refusal.empty()) project.dbprogram = DbProgramOf(engine);
        }
        if (!refusal.empty()) {
            Ws().MessageBox(refusal, kProgramName, Buttons::Ok, Icon::Warning);
            return false;
        }
        if (!CreateProject(project)) return false;
    } else if (!MakeMissingFolders(project) || !WriteProjectFile(project)) {
        return false;
    }
    gProject = project;
    return true;
}

}  // namespace tav
