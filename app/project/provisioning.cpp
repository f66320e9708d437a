// SPDX-License-Identifier: Apache-2.0
#include "project/provisioning.h"

#include <odbcinst.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "project/engine.h"
#include "project/source_list.h"
#include "ui/data_files.h"
#include "ui/shell_state.h"
#include "ui/window_system.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    // A folder or a missing path gives false, and the error code overload turns a failed lookup
    // into false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void Tell(const std::string& text) {
    Ws().MessageBox(text, kProgramName, Buttons::Ok, Icon::Error);
}

}  // namespace

std::string DatabaseFile(const ProjectInfo& project) {
    return project.path2root + project.sname + ".db";
}

std::string FindTemplate() {
    // A file in the current folder comes back as the bare relative name, so that result holds only
    // while the current folder stays the same.
    return Exists(kTemplateName) ? std::string(kTemplateName) : FindDataFile(kTemplateName);
}

bool IsUsableSourceName(const std::string& sname) {
    // A space at either end is refused because the source list trims the name between the
    // brackets: "[ a ]" would be read as "a".
    if (sname.empty() || sname.front() == ' ' || sname.back() == ' ') return false;
    for (unsigned char c : sname) {
        // With unsigned char, bytes from 128 up pass, so UTF-8 letters are accepted. The test c <
        // 32 also catches a zero byte before strchr, which would otherwise match it against the
        // end of its own string.
        if (c < 32 || c == 127 || std::strchr("[]{}(),;?*=!@/\\", c)) return false;
    }
    return true;
}

bool RegisterDataSource(const std::string& sname, const std::string& dbFile, std::string& why) {
    // Debian's drivers have no setup routine, so SQLConfigDataSource cannot add the source;
    // the list is written whole, under a lock, and read back.
    return WriteUserDataSource(sname,
                               {{"Driver", kSqliteDriver},
                                {"Database", dbFile},
                                {"JournalMode", "WAL"},
                                {"SyncPragma", "NORMAL"}},
                               why);
}

bool SameFile(const std::string& a, const std::string& b) {
    // Equal text is enough even when neither file exists yet; fs::equivalent has to find the
    // files, and its error counts as "not the same".
    if (a == b) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

namespace {

std::string RegisteredValue(const std::string& sname, const char* key) {
    // Both user and system sources are searched, so a name taken system-wide is noticed too,
    // although RegisterDataSource writes to the user's list.
    SQLSetConfigMode(ODBC_BOTH_DSN);
    std::vector<char> value(4096, '\0');
    const int n = SQLGetPrivateProfileString(sname.c_str(), key, "", value.data(),
                                             static_cast<int>(value.size()), "odbc.ini");
    return n > 0 ? std::string(value.data()) : std::string();
}

}  // namespace

std::string RegisteredDatabase(const std::string& sname) {
    return RegisteredValue(sname, "Database");
}

std::string RegisteredDriver(const std::string& sname) {
    return RegisteredValue(sname, "Driver");
}

std::string ForeignDataSource(const std::string& sname) {
    const std::string driver = RegisteredDriver(sname);
    // The comparison is exact: a source whose Driver entry is a library path or is spelled
    // "sqlite3" counts as foreign. An unregistered name has no driver and gives the same empty
    // answer as one of the program's own.
    if (driver.empty() || driver == kSqliteDriver) return {};
    return driver;
}

// Unix's data source names are at most 32 bytes (SQL_MAX_DSN_LENGTH).
constexpr size_t kLongestSourceName = 32;

std::string SuffixedSourceName(const ProjectInfo& project) {
    std::error_code ec;
    // The path is made absolute and its links and ".." are resolved, so different spellings of one
    // folder give one hash. weakly_canonical also accepts a file that does not exist yet.
    const std::string file = fs::weakly_canonical(fs::absolute(DatabaseFile(project), ec), ec);
    uint32_t hash = 2166136261u;  // FNV-1a: the same file gives the same name on every run
    for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
    // Ten bytes hold "-", eight hex digits and the closing zero.
    char suffix[10];
    std::snprintf(suffix, sizeof suffix, "-%08x", hash);
    // At most 32 - 9 = 23 bytes of the short name are kept: a name of 30 bytes becomes 23 + 9 =
    // 32, one of 5 becomes 14.
    return project.sname.substr(0, kLongestSourceName - 9) + suffix;
}

std::string ProjectSource(const ProjectInfo& project) {
    if (EngineOfDbProgram(project.dbprogram) != Engine::Sqlite) return project.sname;
    const std::string dbFile = DatabaseFile(project);
    const std::string plain = RegisteredDatabase(project.sname);
    if (plain.empty() || SameFile(plain, dbFile)) return project.sname;
    // Example: x is registered for /a/x.db and this project is /b/x.db. The plain name leads to
    // the other file, so the name with the hash of /b/x.db is looked up, and it is used if it is
    // registered for that file.
    const std::string suffixed = SuffixedSourceName(project);
    const std::string named = RegisteredDatabase(suffixed);
    return !named.empty() && SameFile(named, dbFile) ? suffixed : project.sname;
}

std::string FreeSourceName(const ProjectInfo& project) {
    // The driver is tested first because the Database entry of a server source is usually no file
    // path; the test below would take it for a database that is gone and hand out the name.
    if (!ForeignDataSource(project.sname).empty()) return SuffixedSourceName(project);
    const std::string named = RegisteredDatabase(project.sname);
    std::error_code ec;
    // A name whose database file no longer exists is free again, so registering under it replaces
    // the dead entry.
    if (named.empty() || SameFile(named, DatabaseFile(project)) || !fs::exists(named, ec)) {
        return project.sname;
    }
    return SuffixedSourceName(project);
}

bool ProvisionDatabase(const ProjectInfo& project) {
    // The checks run before anything is created, so a refusal up to the copy leaves both the disk
    // and the source list as they were.
    if (!IsUsableSourceName(project.sname)) {
        Tell("The short name \"" + project.sname +
             "\" cannot name a data source.\r\nUse a name without []{}(),;?*=!@/\\ and control "
             "characters.");
        return false;
    }
    const std::string target = DatabaseFile(project);
    std::error_code ec;
    if (fs::exists(target, ec)) {
        Tell("The database " + target +
             " already exists and was left as it is.\r\nChoose another short name or folder "
             "for the new project.");
        return false;
    }
    // A data source of this name that Tavolin did not register (another driver: a server, or
    // someone's own database) is left as it is.
    if (const std::string driver = ForeignDataSource(project.sname); !driver.empty()) {
        Tell("The data source " + project.sname + " is defined for the driver " + driver +
             " and was left as it is.\r\nChoose another short name for the new project.");
        return false;
    }
    const std::string blank = FindTemplate();
    if (blank.empty()) {
        Tell(std::string("The template database ") + kTemplateName +
             " was not found; the project has no database.");
        return false;
    }
    // With copy_options::none an existing target is an error and is not overwritten, which also
    // covers a file that appeared after the check above. The copy comes before the registration,
    // so a new entry names a file that is already there.
    if (!fs::copy_file(blank, target, fs::copy_options::none, ec)) {
        Tell("The database " + target + " could not be created:\r\n" + ec.message());
        return false;
    }
    // Another project's data source of this name keeps its database; this one gets a name of
    // its own.
    const std::string source = FreeSourceName(project);
    if (std::string why; !RegisterDataSource(source, target, why)) {
        // The copy is taken back because a file left behind would make the next attempt stop at
        // the check for an existing database.
        fs::remove(target, ec);
        Tell("The data source " + source + " could not be registered: " + why + ".");
        return false;
    }
    return true;
}

bool ProvisionDatabase() {
    return ProvisionDatabase(gProject);
}

}  // namespace tav
