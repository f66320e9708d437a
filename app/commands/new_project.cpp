#include "commands/new_project.h"

#include <filesystem>
#include <vector>

#include "commands/settings.h"
#include "project/project_file.h"
#include "project/provisioning.h"

namespace tav {

std::string SourceNameRefusal(const std::string& sname) {
    if (IsUsableSourceName(sname)) return {};
    return "'" + sname + "' cannot name a data source: use letters, digits, '_', '-' or '.'";
}

std::string FolderRefusal(const ProjectInfo& project) {
    std::vector<std::string> folders{project.path2root, project.path2msa, project.path2new};
    for (int g = 1; g <= project.incats; ++g) {
        if (static_cast<size_t>(g) < project.path2train.size())
            folders.push_back(project.path2train[g]);
        if (static_cast<size_t>(g) < project.path2trial.size())
            folders.push_back(project.path2trial[g]);
    }
    for (const std::string& folder : folders) {
        if (!ProjectFileCanHold(folder)) {
            return "the folder '" + folder +
                   "' cannot be stored in a project file: it holds '=' or a line break, or a "
                   "blank at either end";
        }
    }
    return {};
}

std::string NewProjectRefusal(const ProjectInfo& project) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string projectFile = project.path2root + project.sname + ".tvl";
    if (fs::exists(projectFile, ec)) {
        return "the project " + projectFile +
               " exists already; use it, or remove it and its database first";
    }
    const std::string dbFile = DatabaseFile(project);
    if (fs::exists(dbFile, ec)) {
        return "the database " + dbFile + " exists already; it may hold a trained project";
    }
    // Registering would point another project's data source of this name at the new database.
    const std::string named = RegisteredDatabase(project.sname);
    if (!named.empty() && !SameFile(named, dbFile) && fs::exists(named, ec)) {
        return "the data source '" + project.sname + "' already belongs to the database " + named +
               "; give the new project another name";
    }
    return {};
}

bool CreateProject(ProjectInfo& project) {
    if (!WriteProjectFile(project)) return false;
    if (!ProvisionDatabase(project)) {
        std::error_code ec;
        std::filesystem::remove(project.path2root + project.sname + ".tvl", ec);
        return false;
    }
    RememberRecentProject(project);
    return true;
}

}  // namespace tav
