// SPDX-License-Identifier: Apache-2.0
#include "support/odbc_env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

// Gives the tests temporary folders, file and command helpers, and an ODBC configuration of their
// own. OdbcEnv writes its files first and then points the process's environment variables at them,
// so it has to exist before ODBC is first used. SharedOdbcEnv builds one on first call and keeps
// it until the process exits, when its folder is removed.
std::string MakeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X in place and needs them at the end, so the slash is added
    // afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl + "/";
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    // The error code keeps this from throwing, which matters in the destructor; a failed removal
    // goes unreported.
    std::filesystem::remove_all(path, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    // A file that cannot be opened reads as an empty string.
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    // A failed start gives an empty string; the exit status and the error stream are not passed
    // on.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

OdbcEnv::OdbcEnv() : dir_(MakeTempDir("tavolin-odbc-")) {
    WriteFile(dir_ + "odbcinst.ini",
              "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" SQLITE_ODBC_DRIVER
              "\nSetup=" SQLITE_ODBC_DRIVER
              "\n\n"
              "[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver\nDriver=" PSQL_ODBC_DRIVER
              "\n\n"
              "[MariaDB Unicode]\nDescription=MariaDB ODBC driver\nDriver=" MARIADB_ODBC_DRIVER
              "\n");
    WriteFile(dir_ + "odbc.ini", "");
    WriteFile(dir_ + "user-odbc.ini", "");
    setenv("ODBCSYSINI", dir_.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (dir_ + "user-odbc.ini").c_str(), 1);
    // Redirected as well, because unixODBC falls back to .odbc.ini in the home folder.
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);
}

OdbcEnv::~OdbcEnv() {
    RemoveTree(dir_);
}

void OdbcEnv::AddSqliteDsn(const std::string& name, const std::string& dbFile) const {
    // Appends, so data sources added earlier in the process remain.
    std::ofstream out(dir_ + "user-odbc.ini", std::ios::app);
    out << "[" << name << "]\nDriver=SQLite3\nDatabase=" << dbFile << "\n\n";
}

void OdbcEnv::AddDsn(const std::string& name, const std::string& connect) const {
    std::ofstream out(dir_ + "user-odbc.ini", std::ios::app);
    out << "[" << name << "]\n";
    std::stringstream attributes(connect);
    // "A=1;;B=2;" becomes two lines. A semicolon inside a value would split it too, braces or not.
    for (std::string pair; std::getline(attributes, pair, ';');) {
        if (!pair.empty()) out << pair << "\n";
    }
    out << "\n";
}

std::string OdbcEnv::SqliteConnect(const std::string& dbFile) {
    return "DRIVER=SQLite3;Database=" + dbFile + ";";
}

OdbcEnv& SharedOdbcEnv() {
    static OdbcEnv env;
    return env;
}

}  // namespace testsupport
