// SPDX-License-Identifier: Apache-2.0
#include "project/database_access.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "project/engine.h"
#include "project/provisioning.h"

namespace tav {
namespace {

// The first bytes of every SQLite 3 database file.
bool IsSqliteFile(const std::string& path) {
    // Fifteen characters and the closing zero byte make 16, all of which are compared.
    static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                     'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // A file shorter than 16 bytes, an empty one included, gives a short read and counts as no
    // SQLite file.
    const bool whole = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    return whole && std::equal(head, head + sizeof head, kHeader);
}

}  // namespace

std::string SourceConnection(const std::string& sname) {
    if (sname.find_first_of(";{}=") != std::string::npos) return {};
    return "DSN=" + sname;
}

std::string DatabaseAccessRefusal(const ProjectInfo& project) {
    // The name is tested before anything else because the registry lookups and file path below are
    // built from it.
    if (!IsUsableSourceName(project.sname) || SourceConnection(project.sname).empty()) {
        return "the project file's short name '" + project.sname +
               "' cannot name a data source (it holds one of []{}(),;?*=!@/\\, a control "
               "character or a blank at an end)";
    }
    const std::string& sname = project.sname;
    // A server project has no file to examine, so the only refusal here is a source registered
    // with the SQLite driver. An unknown dbprogram takes this branch too, which keeps it from
    // opening a SQLite file through a server project's checks.
    if (EngineOfDbProgram(project.dbprogram) != Engine::Sqlite) {
        if (RegisteredDriver(sname) == kSqliteDriver) {
            const Engine named = EngineOfDbProgram(project.dbprogram);
            return "the data source '" + sname + "' is a SQLite database, but the project file " +
                   (named == Engine::Other
                        ? "names no SQLite project (dbprogram=" + project.dbprogram + ")"
                        : "names a " + std::string(EngineLabel(named)) + " database");
        }
        return {};
    }
    const std::string dbFile = DatabaseFile(project);
    std::error_code ec;
    // With the error code argument a failed lookup does not throw; it yields false and is reported
    // as a missing file.
    if (!std::filesystem::exists(dbFile, ec)) return dbFile + " does not exist";
    if (!IsSqliteFile(dbFile)) {
        return dbFile + " is not a SQLite database (it is empty or another kind of file)";
    }
    // The file has passed its checks; now the registration must lead to the same file, or the
    // connection would open another project's data.
    const std::string source = ProjectSource(project);
    const std::string named = RegisteredDatabase(source);
    if (named.empty()) {
        return "no data source '" + source + "' is registered for this project's " + dbFile;
    }
    if (!SameFile(named, dbFile)) {
        return "the data source '" + source + "' names " + named + ", not this project's " + dbFile;
    }
    return {};
}

std::string EngineRefusal(const ProjectInfo& project) {
    // Call this after PrepareConnection: until then CurrentEngine still gives its initial SQLite
    // value or the engine of an earlier connection.
    const Engine expected = EngineOfDbProgram(project.dbprogram);
    const Engine found = CurrentEngine();
    // A project file that names no known kind names no engine to compare with; it must at least
    // not reach a SQLite file, which only a SQLite project's own data source may open.
    if (found == expected || (expected == Engine::Other && found != Engine::Sqlite)) return {};
    // For example, dbprogram "MARIADB" on a PostgreSQL source gives "is a PostgreSQL database, not
    // the project's MariaDB database"; an unknown dbprogram that reached SQLite ends in "not the
    // project's server database".
    return "the data source '" + project.sname + "' is a " + EngineLabel(found) +
           " database, not the project's " +
           (expected == Engine::Other ? std::string("server")
                                      : std::string(EngineLabel(expected))) +
           " database";
}

std::string ReadOnlyFolderCause(const ProjectInfo& project) {
    if (EngineOfDbProgram(project.dbprogram) != Engine::Sqlite) return {};
    // An empty path2root means the current directory, which access() needs spelled as ".".
    const std::string folder = project.path2root.empty() ? "." : project.path2root;
    if (::access(folder.c_str(), W_OK) == 0) return {};
    return "the project folder " + project.path2root +
           " cannot be written, and the database keeps its journal beside its file";
}

}  // namespace tav
