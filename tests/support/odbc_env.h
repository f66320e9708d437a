// SPDX-License-Identifier: Apache-2.0
// Test support: a private ODBC configuration in a temporary folder, so that tests never read or
// write the machine's own ODBC files, plus small file helpers.
#pragma once

#include <string>

namespace testsupport {

// Creates a temporary folder with odbcinst.ini (drivers "SQLite3", "PostgreSQL Unicode" and
// "MariaDB Unicode")
// and an empty user odbc.ini, and points ODBCSYSINI, ODBCINI and HOME at it. Call before the
// first ODBC call of the process (the driver manager reads the variables on first use).
class OdbcEnv {
  public:
    OdbcEnv();
    ~OdbcEnv();
    OdbcEnv(const OdbcEnv&) = delete;
    OdbcEnv& operator=(const OdbcEnv&) = delete;

    const std::string& Dir() const { return dir_; }  // ends with "/"
    std::string Path(const std::string& name) const { return dir_ + name; }

    // Registers a user data source for the SQLite3 driver on the given database file.
    void AddSqliteDsn(const std::string& name, const std::string& dbFile) const;
    // Registers a user data source from a connection string ("Driver=...;Key=value;...").
    void AddDsn(const std::string& name, const std::string& connect) const;
    // Connection string for a SQLite database file, without a data source.
    static std::string SqliteConnect(const std::string& dbFile);

  private:
    std::string dir_;
};

// The process-wide environment, created on first use and removed at exit.
OdbcEnv& SharedOdbcEnv();

std::string MakeTempDir(const std::string& prefix);
void RemoveTree(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// What a shell command prints on standard output.
std::string CommandOutput(const std::string& command);

}  // namespace testsupport
