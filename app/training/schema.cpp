// SPDX-License-Identifier: Apache-2.0
#include "training/schema.h"

#include <odelix.h>

#include <regex>

#include "project/database_failure.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"

namespace tav {
namespace {

constexpr const char* kTables[] = {"run1", "stem", "calib", "trainsize", "model", "probstamp"};

// Keys that only the servers get: there several users train at once, and the insert-or-add of
// the token store needs a key to meet a row that is there already. In SQLite's file a single
// writer keeps these invariants already. The token tables' indexes of schema.sql become keys
// there; calib's key comes in addition.
constexpr const char* kServerKeys[] = {
    "CREATE UNIQUE INDEX calib_file ON calib (filen, gr)",
};

// schema.sql's statements without comments.
std::vector<std::string> SqliteStatements() {
    const std::string text =
        std::regex_replace(SchemaText(), std::regex("--[^\n]*"), std::string());
    std::vector<std::string> statements;
    size_t start = 0;
    for (size_t semi; (semi = text.find(';', start)) != std::string::npos; start = semi + 1) {
        std::string sql = text.substr(start, semi - start);
        sql = std::regex_replace(sql, std::regex("^\\s+|\\s+$"), std::string());
        if (!sql.empty()) statements.push_back(sql);
    }
    return statements;
}

// The statements of the model version and the probability stamps, which databases made before
// they existed gain when opened.
bool IsVersionStatement(const std::string& sql) {
    static const std::regex table("^(CREATE TABLE|INSERT INTO) (model|probstamp)\\b");
    return std::regex_search(sql, table);
}

// SQLite numbers every row (rowid) and lists rows of equal value in that order. On a server a
// column of that name, counting up as rows are inserted, gives the same order to statements
// that break ties with "rowid".
std::string WithRowid(const std::string& sql, Engine engine) {
    // The one-row tables and the stamps are never listed in row order.
    if (sql.rfind("CREATE TABLE", 0) != 0 || sql.find("trainsize") != std::string::npos ||
        IsVersionStatement(sql) || sql.back() != ')') {
        return sql;
    }
    const char* column = engine == Engine::Postgres
                             ? ",\n  rowid BIGSERIAL\n)"
                             : ",\n  rowid BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY\n)";
    std::string out = sql;
    out.pop_back();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out + column;
}

std::string Translate(const std::string& sql, Engine engine) {
    static const std::regex real("\\bREAL\\b"), text("\\bTEXT\\b"),
        tokenIndex("^CREATE INDEX (run1|stem)_token ");
    if (engine == Engine::Sqlite) return sql;
    std::string out = WithRowid(sql, engine);
    out = std::regex_replace(out, tokenIndex, "CREATE UNIQUE INDEX $1_token ");
    if (engine == Engine::Postgres) {
        // Four-byte REAL would round the probabilities and stop counts at 2^24.
        out = std::regex_replace(out, real, "DOUBLE PRECISION");
        out = std::regex_replace(out, text, "TEXT COLLATE \"C\"");
    } else if (engine == Engine::Mariadb) {
        out = std::regex_replace(out, real, "DOUBLE");
        // Indexed text needs a length; 760 four-byte characters stay within the key limit.
        out = std::regex_replace(out, text, "VARCHAR(760)");
        if (out.rfind("CREATE TABLE", 0) == 0)
            out += " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin";
    }
    return out;
}

}  // namespace

// calib's index on the path alone leads the server's key on path and group: the key serves the
// same lookups, and every insert would keep one more index.
bool CoveredByServerKey(const std::string& sql) {
    static const std::regex covered("^CREATE INDEX calib_filen ");
    return std::regex_search(sql, covered);
}

std::vector<std::string> SchemaStatements(Engine engine) {
    std::vector<std::string> statements;
    for (const std::string& sql : SqliteStatements()) {
        if (engine != Engine::Sqlite && CoveredByServerKey(sql)) continue;
        statements.push_back(Translate(sql, engine));
    }
    if (engine != Engine::Sqlite)
        statements.insert(statements.end(), std::begin(kServerKeys), std::end(kServerKeys));
    return statements;
}

std::vector<std::string> VersionTableStatements(Engine engine) {
    std::vector<std::string> statements;
    for (const std::string& sql : SqliteStatements()) {
        if (IsVersionStatement(sql)) statements.push_back(Translate(sql, engine));
    }
    return statements;
}

bool HoldsTokenTables() {
    bool any = false;
    for (const char* table : kTables) {
        any = Accepted(RunStatement(kStmt, TableProbeSql(table))) || any;
    }
    SQL_ErrorClearAll();
    return any;
}

bool CreateTokenTables(Engine engine, std::string& error) {
    for (const std::string& sql : SchemaStatements(engine)) {
        SQL_ErrorClearAll();
        if (!Accepted(RunStatement(kStmt, sql))) {
            error = DatabaseMessage() + " (" + sql.substr(0, sql.find('(')) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace tav
