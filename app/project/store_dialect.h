// SPDX-License-Identifier: Apache-2.0
// The SQL texts of the token store that differ between database engines (SQLite, PostgreSQL,
// MariaDB): a reading snapshot's isolation, text literals, the inserts of new tokens and how
// long they grow. Everything else the store sends is built in store_sql.cpp for every engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/engine.h"

namespace tav {

// Statements stay well below every engine's limit on statement length (and MariaDB's packet),
// and short enough (some 25 ms on SQLite) that the progress window is served between two of
// them however large the batch; longer ones stored no faster.
inline constexpr std::size_t kStatementBytes = 64 * 1024;

}  // namespace tav

namespace tav::dialect {

// The first statement of a reading transaction ("" when none is needed).
const char* SnapshotIsolation();

// ---- the connection ----
// SQLite's page cache, raised when a project is opened.
const char* SqliteCacheSql();
// SQLite's store of a transaction's scratch data ("MEMORY", "DEFAULT").
std::string SqliteTempStoreSql(const char* where);
// MariaDB's session set-up, in order, and the test and set-up of a Galera cluster node.
const std::vector<const char*>& MariadbSessionSql();
const char* GaleraNodeProbeSql();
const char* GaleraSyncWaitSql();
// The statement that compacts the database on the engine, and PostgreSQL's list of the
// project's tables that its vacuum skipped for want of ownership.
std::string CompactionSql(Engine engine);
const char* NotVacuumedTablesSql();

// A text literal. Tokens never hold a single quote; a backslash is an ordinary character on
// every engine (MariaDB's session is set so when the project is opened, PrepareConnection).
std::string Literal(const std::string& token);

// An insert of many new tokens: the head, one row of values per token, and the tail that on a
// server adds to a row that is there already.
std::string InsertHead(const std::string& table, const char* kindColumn, int g);
std::string InsertRow(const std::string& token, int64_t w, int64_t v, int stop);
std::string InsertTail(const std::string& table, int g);
// The same statement with the rows as bound parameters (token, w, v, stop flag).
std::string BoundInsertSql(const std::string& table, const char* kindColumn, int g);

// The longest multi-row insert.
std::size_t InsertBytes();

// Whether new rows go as bound parameter arrays (BoundInsertSql).
bool BoundInserts();

// Whether new rows go as PostgreSQL's array literals (ArrayRows).
bool ArrayInserts();

// PostgreSQL's rows of an insert as one array literal per column, unnested into rows in the
// arrays' order (so the rows' numbers count up as with a list of values).
class ArrayRows {
  public:
    void Add(const std::string& token, int64_t w, int64_t v, int stop);
    bool Empty() const { return tokens_.empty(); }
    std::size_t Bytes() const { return tokens_.size() + w_.size() + v_.size() + stops_.size(); }
    std::string InsertSql(const std::string& table, const char* kindColumn, int g) const;

  private:
    std::string tokens_, w_, v_, stops_;
};

}  // namespace tav::dialect
