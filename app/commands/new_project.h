// SPDX-License-Identifier: Apache-2.0
// Creating a new project, shared by the project dialog's Done and `tavolin-cli new`: what makes
// a new project impossible (checked before anything is written, so a refusal leaves nothing
// behind), and the creation itself - project file, database and data source, recent entry.
#pragma once

#include <string>
#include <vector>

#include "project/engine.h"
#include "project/project_info.h"

namespace tav {

// Why `sname` cannot name the project's data source and files; empty when it can.
std::string SourceNameRefusal(const std::string& sname);

// Why the project file cannot hold one of the project's folders (an "=" or a line break in it,
// a blank at either end): the folder would read back without its line, and its group would be
// skipped by every run. Names the folder; empty when the file holds them all.
std::string FolderRefusal(const ProjectInfo& project);

// The training and trial folders of the project's groups that do not exist, each once, in the
// order of the groups: a mistyped folder would otherwise be made empty and read as nothing.
std::vector<std::string> MissingFolders(const ProjectInfo& project);

// Why the project cannot be created: its project file exists already; for a SQLite project
// (dbprogram "SQLITE") also its database file, or a data source of its name that Tavolin did not
// register (another driver) or that belongs to another existing database. Empty when nothing
// stands in the way.
std::string NewProjectRefusal(const ProjectInfo& project);

// Another data source is tried on database 1, which the library closes first; the open project
// (in the desktop program) gets its database back when this goes, whatever the outcome, so that
// a refused New or Join leaves it connected and usable.
class OpenProjectBack {
  public:
    OpenProjectBack();
    ~OpenProjectBack();
    OpenProjectBack(const OpenProjectBack&) = delete;
    OpenProjectBack& operator=(const OpenProjectBack&) = delete;

  private:
    bool open_;
    ProjectInfo project_;
};

// Opens the existing data source `sname` on database 1 for a server project and finds its
// engine. Refuses a name that cannot be one, a source that cannot be opened (with the driver's
// own text), refused session settings and engines other than PostgreSQL and MariaDB (a SQLite
// source's refusal ends with `sqliteAdvice`). Returns why, empty when database 1 is open.
std::string OpenServerSource(const std::string& sname, const std::string& sqliteAdvice,
                             Engine& engine);

// A project on the existing data source `sname`: the engine is recognised (into `engine`) and
// the tables are created in its types. Refuses a data source it cannot open, of an engine other
// than PostgreSQL and MariaDB, or that holds any of the tables already (they are left as they
// are). Returns why it failed, empty on success; database 1 is closed again either way. Rules
// other than the designed ones are kept beside the tables, for those who join the project.
std::string CreateTablesOnDataSource(const std::string& sname, Engine& engine,
                                     const TextRules& rules = DesignedRules());

// Writes the project file, provisions the database (SQLite; a project on a data source has its
// tables already) and remembers the project as the most
// recent one. A project whose database could not be made loses its file again, so a corrected
// retry does not find it; every failure has been shown. Returns whether the project exists.
bool CreateProject(ProjectInfo& project);

}  // namespace tav
