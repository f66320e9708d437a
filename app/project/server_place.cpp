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
    std::string text = SQL_DatabaseInfoStr(kDb, type);
    SQL_ErrorClearAll();
    return text;
}

}  // namespace

std::string ServerPlace() {
    const Engine engine = CurrentEngine();
    if (engine == Engine::Sqlite) return {};
    std::string place = EngineLabel(engine);
    if (const std::string version = Info(kDbmsVersion); !version.empty()) place += " " + version;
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
