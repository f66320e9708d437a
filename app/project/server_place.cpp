// SPDX-License-Identifier: Apache-2.0
#include "project/server_place.h"

#include <odelix.h>

#include "project/engine.h"
#include "text/store_numbers.h"

namespace tav {
namespace {

// SQLGetInfo information types.
constexpr int32_t kServerName = 13;
constexpr int32_t kDatabaseName = 16;
constexpr int32_t kDbmsVersion = 18;

std::string Info(int32_t type) {
    // The text is copied into a string before the errors are cleared; clearing keeps an
    // information type the driver does not support from leaving an error for later calls.
    std::string text = SQL_DatabaseInfoStr(kDb, type);
    SQL_ErrorClearAll();
    return text;
}

// The server's version as the server itself gives it ("15.10 (Debian 15.10-0+deb12u1)",
// "10.11.6-MariaDB-0+deb12u1"); the driver's own form of it ("15.0.10", "10.11.000006") when the
// server does not answer.
std::string ServerVersion(Engine engine) {
    const char* sql = engine == Engine::Postgres  ? "SHOW server_version"
                      : engine == Engine::Mariadb ? "SELECT VERSION()"
                                                  : nullptr;
    std::string version;
    SQL_ErrorClearAll();
    // The order matters: a null sql stops the chain before any call, and the column is read only
    // after a row was fetched. The statement does not go through RunStatement, so a pending
    // interrupt does not hold it back.
    if (sql && SQL_Okay(SQL_Statement(1, 1, 3, sql)) && SQL_Okay(SQL_FetchResult(1, 1, 0)) &&
        !SQL_EndOfData(1, 1)) {
        version = SQL_ResultColumnStr(1, 1, 1);
    }
    SQL_ErrorClearAll();
    return version.empty() ? Info(kDbmsVersion) : version;
}

}  // namespace

std::string ServerPlace() {
    const Engine engine = CurrentEngine();
    // A SQLite project leaves before any query is made, and ServerPlaceLine relies on this empty
    // text to drop its line.
    if (engine == Engine::Sqlite) return {};
    std::string place = EngineLabel(engine);
    if (const std::string version = ServerVersion(engine); !version.empty()) place += " " + version;
    // Each part is added only when the driver names it, so a missing server name gives "PostgreSQL
    // 15.10, database tavolin" with no empty label.
    if (const std::string server = Info(kServerName); !server.empty()) {
        place += ", server " + server;
    }
    if (const std::string database = Info(kDatabaseName); !database.empty()) {
        place += ", database " + database;
    }
    return place;
}

std::string ServerPlaceLine(const std::string& sname) {
    const std::string place = ServerPlace();
    return place.empty() ? place : "Database: " + place + " (data source " + sname + ")\r\n";
}

}  // namespace tav
