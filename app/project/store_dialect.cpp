// SPDX-License-Identifier: Apache-2.0
#include "project/store_dialect.h"

#include "project/engine.h"

namespace tav::dialect {
namespace {

void Next(std::string& list) {
    if (!list.empty()) list += ',';
}

}  // namespace

// REPEATABLE READ gives a reading transaction one snapshot on the servers (MariaDB's sessions
// otherwise read committed rows statement by statement); SQLite's transaction is a snapshot
// already.
const char* SnapshotIsolation() {
    switch (CurrentEngine()) {
        case Engine::Postgres:
        case Engine::Mariadb:
            return "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ";
        default:
            return "";
    }
}

const char* SqliteCacheSql() {
    return "PRAGMA cache_size = -65536";
}

std::string SqliteTempStoreSql(const char* where) {
    return std::string("PRAGMA temp_store = ") + where;
}

const std::vector<const char*>& MariadbSessionSql() {
    static const std::vector<const char*> statements = {
        "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')",
        "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED",
    };
    return statements;
}

const char* GaleraNodeProbeSql() {
    return "SHOW VARIABLES LIKE 'wsrep_on'";
}

const char* GaleraSyncWaitSql() {
    return "SET SESSION wsrep_sync_wait = 1";
}

std::string CompactionSql(Engine engine) {
    switch (engine) {
        case Engine::Postgres:
            return "VACUUM ANALYZE";
        case Engine::Mariadb:
            return "OPTIMIZE TABLE run1, stem, calib, trainsize";
        default:
            return "VACUUM";
    }
}

const char* NotVacuumedTablesSql() {
    return "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
           "WHERE n.nspname = current_schema() AND c.relkind = 'r' "
           "AND c.relname IN ('run1', 'stem', 'calib', 'trainsize') "
           "AND NOT pg_has_role(c.relowner, 'USAGE') "
           "AND NOT pg_has_role((SELECT datdba FROM pg_database WHERE datname = "
           "current_database()), "
           "'USAGE') AND NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) "
           "ORDER BY c.relname";
}

std::string Literal(const std::string& token) {
    return "'" + token + "'";
}

// Rows inserted per statement: one VALUES list of many rows (SQLite, PostgreSQL, MariaDB).
std::string InsertHead(const std::string& table, const char* kindColumn, int g) {
    const std::string gs = std::to_string(g);
    return "INSERT INTO " + table + " (Vocab,w" + gs + ",v" + gs + "," + kindColumn +
           ",isstop) VALUES ";
}

std::string InsertRow(const std::string& token, int64_t w, int64_t v, int stop) {
    return "(" + Literal(token) + "," + std::to_string(w) + "," + std::to_string(v) + ",1," +
           std::to_string(stop) + ")";
}

// On a server the unique key on token and kind meets any row that is there already, and the
// insert adds to it: a second row for a token can never arise, even from a writer that does not
// take the writer lock. SQLite's file has one writer at a time.
std::string InsertTail(const std::string& table, int g) {
    const std::string v = "v" + std::to_string(g), w = "w" + std::to_string(g);
    switch (CurrentEngine()) {
        case Engine::Postgres:
            return " ON CONFLICT (Vocab, isword, isphrase, isarg) DO UPDATE SET " + v + " = " +
                   table + "." + v + " + EXCLUDED." + v + ", " + w + " = " + table + "." + w +
                   " + EXCLUDED." + w;
        case Engine::Mariadb:
            return " ON DUPLICATE KEY UPDATE " + v + " = " + v + " + VALUES(" + v + "), " + w +
                   " = " + w + " + VALUES(" + w + ")";
        default:
            return {};
    }
}

std::string BoundInsertSql(const std::string& table, const char* kindColumn, int g) {
    return InsertHead(table, kindColumn, g) + "(?,?,?,1,?)" + InsertTail(table, g);
}

// A server takes one statement per round trip over the network, so there they are larger;
// MariaDB's smallest packet limit (1 MB before 10.2) still holds them.
std::size_t InsertBytes() {
    return CurrentEngine() == Engine::Sqlite ? kStatementBytes : 512 * 1024;
}

// MariaDB's driver sends an array in one round trip; PostgreSQL's sends every row on its own,
// and SQLite's parses the statement again for every row, so for them many rows in one statement
// text cost less.
bool BoundInserts() {
    return CurrentEngine() == Engine::Mariadb;
}

// PostgreSQL reads a few array literals far faster than the same rows as lists of values: the
// statement it parses is four literals long however many rows it holds.
bool ArrayInserts() {
    return CurrentEngine() == Engine::Postgres;
}

void ArrayRows::Add(const std::string& token, int64_t w, int64_t v, int stop) {
    Next(tokens_);
    // Inside an element's double quotes only the quote and the backslash are special.
    tokens_ += '"';
    for (char ch : token) {
        if (ch == '"' || ch == '\\') tokens_ += '\\';
        tokens_ += ch;
    }
    tokens_ += '"';
    Next(w_);
    w_ += std::to_string(w);
    Next(v_);
    v_ += std::to_string(v);
    Next(stops_);
    stops_ += stop != 0 ? '1' : '0';
}

std::string ArrayRows::InsertSql(const std::string& table, const char* kindColumn, int g) const {
    const std::string gs = std::to_string(g);
    return "INSERT INTO " + table + " (Vocab,w" + gs + ",v" + gs + "," + kindColumn +
           ",isstop) SELECT t, w, v, 1, s FROM unnest('{" + tokens_ + "}'::text[], '{" + w_ +
           "}'::bigint[], '{" + v_ + "}'::bigint[], '{" + stops_ + "}'::int[]) AS u(t, w, v, s)" +
           InsertTail(table, g);
}

}  // namespace tav::dialect
