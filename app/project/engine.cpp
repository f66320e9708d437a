// SPDX-License-Identifier: Apache-2.0
#include "project/engine.h"

#include <odelix.h>

#include <algorithm>
#include <cctype>

#include "project/database_failure.h"
#include "project/statement_result.h"
#include "project/store_dialect.h"
#include "text/store_numbers.h"

namespace tav {
namespace {

constexpr int32_t kDbmsName = 17;  // SQLGetInfo: SQL_DBMS_NAME

Engine gEngine = Engine::Sqlite;
bool gClusterNode = false;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether the MariaDB server replicates as a Galera cluster node (wsrep_on is ON); a server
// without the variable is none.
bool OnGaleraNode() {
    SQL_ErrorClearAll();
    if (!Accepted(RunStatement(kStmt, dialect::GaleraNodeProbeSql()))) {
        SQL_ErrorClearAll();
        return false;
    }
    const int32_t rc = SQL_FetchResult(kDb, 1, 0);
    const bool on = (rc == 0 || rc == 1) && !SQL_EndOfData(kDb, 1) &&
                    Lower(SQL_ResultColumnStr(kDb, 1, 2)) == "on";
    SQL_ErrorClearAll();
    return on;
}

}  // namespace

Engine EngineOfDbmsName(const std::string& dbmsName) {
    const std::string name = Lower(dbmsName);
    if (name.find("sqlite") != std::string::npos) return Engine::Sqlite;
    if (name.find("postgres") != std::string::npos) return Engine::Postgres;
    if (name.find("mariadb") != std::string::npos || name.find("mysql") != std::string::npos)
        return Engine::Mariadb;
    return Engine::Other;
}

const char* DbProgramOf(Engine engine) {
    switch (engine) {
        case Engine::Sqlite:
            return "SQLITE";
        case Engine::Postgres:
            return "POSTGRESQL";
        case Engine::Mariadb:
            return "MARIADB";
        default:
            return "OTHER";
    }
}

Engine EngineOfDbProgram(const std::string& dbprogram) {
    for (Engine e : {Engine::Sqlite, Engine::Postgres, Engine::Mariadb}) {
        if (dbprogram == DbProgramOf(e)) return e;
    }
    return Engine::Other;
}

const char* EngineLabel(Engine engine) {
    switch (engine) {
        case Engine::Sqlite:
            return "SQLite";
        case Engine::Postgres:
            return "PostgreSQL";
        case Engine::Mariadb:
            return "MariaDB";
        default:
            return "an unknown engine";
    }
}

bool OnClusterNode() {
    return gClusterNode;
}

Engine CurrentEngine() {
    return gEngine;
}

bool PrepareConnection(std::string& error) {
    gEngine = EngineOfDbmsName(SQL_DatabaseInfoStr(kDb, kDbmsName));
    gClusterNode = false;
    if (gEngine == Engine::Sqlite) {
        // SQLite's own page cache is 2 MB; a token table outgrows it at once, and then every
        // lookup of a training batch reads its index pages from the file again. 64 MB holds the
        // demo's tables whole. Only speed depends on it, so a refusal is let pass.
        RunStatement(kStmt, dialect::SqliteCacheSql());
        SQL_ErrorClearAll();
        return true;
    }
    if (gEngine != Engine::Mariadb) return true;
    // Standard literals: a path such as back\slash.txt is stored as written. Each training
    // statement then sees the rows other users committed before it.
    for (const char* sql : dialect::MariadbSessionSql()) {
        SQL_ErrorClearAll();
        if (!Accepted(RunStatement(kStmt, sql))) {
            error = DatabaseMessage();
            return false;
        }
    }
    if (!OnGaleraNode()) return true;
    gClusterNode = true;
    // A cluster node applies other nodes' commits a little later than they return: each read
    // (above all training's "already counted?") first waits until this node has applied every
    // commit the cluster had made when the read began.
    SQL_ErrorClearAll();
    if (!Accepted(RunStatement(kStmt, dialect::GaleraSyncWaitSql()))) {
        error = DatabaseMessage();
        return false;
    }
    return true;
}

const char* NaturalLogFunction(Engine engine) {
    return engine == Engine::Postgres ? "ln" : "log";
}

}  // namespace tav
