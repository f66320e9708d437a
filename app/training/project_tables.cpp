// SPDX-License-Identifier: Apache-2.0
#include "training/project_tables.h"

#include <odelix.h>
#include <strings.h>

#include <cstdio>
#include <regex>

#include "project/database_failure.h"
#include "project/engine.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "text/wide_text_columns.h"
#include "training/schema.h"
#include "training/token_store.h"
#include "training/write_retry.h"
#include "ui/window_system.h"

namespace tav {
namespace {

constexpr int32_t kColumnName = 1011;  // SQL_DESC_NAME
// Longest text a column hands back whole: a trained file's path.
constexpr size_t kLongestText = 65535;
// Rows per INSERT: few statements, and within SQLite's limit of terms in one VALUES list.
constexpr size_t kRowsPerInsert = 100;

bool IsTextType(int32_t sqlType) {
    // CHAR, VARCHAR, LONGVARCHAR and their wide forms.
    for (int32_t text : {1, 12, -1, -8, -9, -10}) {
        if (sqlType == text) return true;
    }
    return false;
}

// Number values go in with 17 digits, which give the same double back on every engine.
std::string NumberLiteral(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Failure(const std::string& what) {
    return what + ": " + DatabaseMessage();
}

bool ReadTable(const std::string& table, TableRows& out, std::string& why) {
    SQL_ErrorClearAll();
    // A table of a newer schema than the database's is simply not there to carry.
    if (!Accepted(RunStatement(kStmt, TableProbeSql(table, "*")))) {
        SQL_ErrorClearAll();
        return true;
    }
    out = TableRows{table, {}, {}};
    std::vector<int32_t> carried;
    bool numbered = CurrentEngine() == Engine::Sqlite;
    const int32_t count = SQL_ResultColumnCount(kDb, kStmt);
    for (int32_t c = 1; c <= count; ++c) {
        const std::string name = SQL_ResultColumnInfoStr(kDb, kStmt, c, kColumnName);
        // A server's own row numbers are made again by the database the rows go to.
        if (strcasecmp(name.c_str(), "rowid") == 0) {
            numbered = true;
            continue;
        }
        out.columns += (out.columns.empty() ? "" : ", ") + name;
        carried.push_back(c);
    }
    WideTextColumns buffers(kLongestText);
    SQL_ErrorClearAll();
    if (!Accepted(RunStatement(kStmt, TableRowsSql(table, numbered)))) {
        why = Failure("the table " + table + " could not be read");
        return false;
    }
    for (;;) {
        const int32_t rc = SQL_FetchResult(kDb, kStmt, 0);
        if (rc == 100 || (SQL_Okay(rc) && SQL_EndOfData(kDb, kStmt))) return true;
        if (!SQL_Okay(rc)) {
            why = Failure("the table " + table + " could not be read");
            return false;
        }
        std::string row = "(";
        for (int32_t c : carried) {
            if (row.size() > 1) row += ", ";
            if (SQL_ResultColumnNull(kDb, kStmt, c)) {
                row += "NULL";
            } else if (IsTextType(SQL_ResultColumnType(kDb, kStmt, c))) {
                row += "'" + QuotedPath(SQL_ResultColumnStr(kDb, kStmt, c)) + "'";
            } else {
                row += NumberLiteral(SQL_ResultColumnFloat(kDb, kStmt, c));
            }
        }
        out.rows.push_back(row + ")");
        Ws().KeepResponsive();
    }
}

}  // namespace

std::vector<std::string> SchemaTables() {
    static const std::regex create("CREATE TABLE\\s+(\\w+)", std::regex::icase);
    std::vector<std::string> tables;
    const std::string text = SchemaText();
    for (std::sregex_iterator it(text.begin(), text.end(), create), end; it != end; ++it) {
        tables.push_back((*it)[1]);
    }
    return tables;
}

bool ReadProjectTables(std::vector<TableRows>& tables, std::string& why) {
    tables.clear();
    for (const std::string& table : SchemaTables()) {
        TableRows rows;
        if (!ReadTable(table, rows, why)) return false;
        if (!rows.table.empty()) tables.push_back(std::move(rows));
    }
    return true;
}

bool WriteProjectTables(const std::vector<TableRows>& tables, std::string& why) {
    std::string failed;  // what the statement that failed was to do
    DatabaseFailure failure;
    const bool written = RunWriteTransaction(
        Writes::Records,
        [&] {
            for (const TableRows& t : tables) {
                // The new database's own rows (trainsize's zero row) give way to the carried
                // ones.
                failed = "the table " + t.table + " could not be emptied";
                if (!RunStoreSql(EmptyTableSql(t.table))) return false;
                failed = "the rows of " + t.table + " could not be written";
                for (size_t at = 0; at < t.rows.size(); at += kRowsPerInsert) {
                    std::string sql = InsertRowsHeadSql(t.table, t.columns);
                    for (size_t r = at; r < std::min(t.rows.size(), at + kRowsPerInsert); ++r) {
                        sql += (r == at ? "" : ", ") + t.rows[r];
                    }
                    if (!RunStoreSql(sql)) return false;
                    Ws().KeepResponsive();
                }
            }
            failed.clear();
            return true;
        },
        failure);
    if (!written) why = failed.empty() ? failure.reason : failed + ": " + failure.reason;
    return written;
}

}  // namespace tav
