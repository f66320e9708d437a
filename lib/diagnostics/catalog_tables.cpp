// SPDX-License-Identifier: Apache-2.0
// The table list of a database: loading it into the table block and answering by table
// number, info number and name.
#include <sql.h>
#include <strings.h>

#include <string>

#include "core/state.h"
#include "diagnostics/catalog.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"
#include "statements/numeric_text.h"

using namespace odx;

namespace {

std::string TblTail(int32_t table, int32_t info) {
    return ", Tbl " + std::to_string(table) + ", Info Type " + std::to_string(info);
}

// The size check keeps a name from matching a longer one that starts with it.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

// The new block is built aside and replaces the old one only after the query has succeeded, so a
// failed reload keeps the earlier list. A successful one empties the slots of every table, and
// column lists loaded before are fetched again when next asked for.
ODELIX_API int32_t SQL_GetTableInfo(int32_t database) try {
    EnterDb("SQL_GetTableInfo", database);
    std::string rowsText;
    int32_t rows = 0;
    int32_t r = CatalogQuery(database, 0, kApiTables, "SQL_GetTableInfo", rowsText, rows);
    if (r != 0) return TraceLeave(r);
    std::string block;
    int32_t table = 1;
    size_t start = 0;
    while (start < rowsText.size()) {
        size_t end = rowsText.find('\x1E', start);
        if (end == std::string::npos) end = rowsText.size();
        std::string row = rowsText.substr(start, end - start);
        // Fields of a table entry are split at byte 29. Byte 31 is left to the column block that
        // later goes into slot 11; both using the same byte would break the field numbers.
        for (char& ch : row)
            if (ch == '\x1F') ch = '\x1D';
        const std::string hex = Hex4(table);
        // Twenty empty slots stand before the driver's values, so value n of SQLTables becomes
        // field 20 + n: TABLE_NAME, value 3, is info 23 and TABLE_TYPE, value 4, is info 24.
        for (int32_t j = 1; j <= 20; ++j) {
            const char mark = static_cast<char>(j);
            block += mark + hex + mark + '\x1B' + '\x1D';
        }
        block += row + '\x1C';
        start = end + 1;
        ++table;
    }
    Database& db = *Db(database);
    db.tableBlock = std::move(block);
    db.tableCount = rows;
    TraceLine(std::to_string(rows) + " Tables Loaded");
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_GetTableInfo");
}

ODELIX_API int32_t SQL_TableCount(int32_t database) try {
    EnterDb("SQL_TableCount", database);
    return TraceLeave(static_cast<int32_t>(SQL_DatabaseInfoUInt(database, -2)));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TableCount");
}

std::string SQL_TableInfoStr(int32_t database, int32_t table, int32_t info) try {
    EnterDbWith("SQL_TableInfoStr", database, TblTail(table, info));
    if (!HasHandle(database)) {
        RecordError(database, -1, -1, kCheckDbOpen, "SQL_TableInfoStr");
        return TraceLeaveText("");
    }
    Database& db = *Db(database);
    if (db.tableBlock.empty() && SQL_GetTableInfo(database) != 0) return TraceLeaveText("");
    // Checked after the load above, as tableCount has no meaning before it.
    if (table > db.tableCount) {
        RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_TableInfoStr");
        return TraceLeaveText("");
    }
    // Table 0 or less asks for the whole list, headed by the count in hex: with 26 tables the text
    // starts with "001A".
    if (table <= 0) return TraceLeaveText(Hex4(db.tableCount) + db.tableBlock);
    auto slotValue = [&](int32_t slot) {
        // Strips the six-byte head and the closing byte 27. A slot holding "12" is 9 bytes long,
        // so 2 bytes are taken from position 6; an empty slot is 7 bytes long and yields nothing.
        std::string piece = Piece(Piece(db.tableBlock, '\x1C', table), '\x1D', slot);
        return piece.size() >= 7 ? piece.substr(6, piece.size() - 7) : std::string();
    };
    // Columns are loaded when first asked for. The load comes back into this function for info 23,
    // which does not meet this condition, so the recursion ends there. Its return code is not
    // used: after a failure the slot is still empty and the caller gets empty text. slotValue
    // reads the block anew below and so sees what was loaded.
    if ((info == 1 || info == 11) && slotValue(info).empty()) SQL_GetTableColumns(database, table);
    if (info <= 0) return TraceLeaveText(Piece(db.tableBlock, '\x1C', table));
    // Only fields 1 to 20 carry a head and a closing byte; the driver's values after them are
    // returned as they stand.
    if (info <= 20) return TraceLeaveText(slotValue(info));
    return TraceLeaveText(Piece(Piece(db.tableBlock, '\x1C', table), '\x1D', info));
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_TableInfoStr");
}

ODELIX_API int32_t SQL_TableInfoSInt(int32_t database, int32_t table, int32_t info) try {
    EnterDbWith("SQL_TableInfoSInt", database, TblTail(table, info));
    return TraceLeave(RoundToSInt(LeadingNumber(SQL_TableInfoStr(database, table, info))));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TableInfoSInt");
}

int32_t SQL_TableNumber(int32_t database, std::string name, std::string type) try {
    EnterDbWith("SQL_TableNumber", database, ", TableName " + name + ", TableType " + type);
    if (!HasHandle(database)) {
        RecordError(database, -1, -1, kCheckDbOpen, "SQL_TableNumber");
        return TraceLeave(-1);
    }
    const int32_t count = SQL_TableCount(database);
    for (int32_t t = 1; t <= count; ++t) {
        // An empty name or type matches every table, so with both empty the answer is table 1 if
        // there is one. When several tables fit, as with one name in two schemas, the lowest
        // number wins.
        if (!name.empty() && !SameText(name, SQL_TableInfoStr(database, t, 23))) continue;
        if (!type.empty() && !SameText(type, SQL_TableInfoStr(database, t, 24))) continue;
        return TraceLeave(t);
    }
    // A caller must test for -1 before using the number: SQL_TableInfoStr takes it as a request
    // for the whole list, not as an error.
    return TraceLeave(-1);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TableNumber");
}

// Short forms on the current database.
ODELIX_API int32_t SQL_TblCount() try { return SQL_TableCount(S().currentDatabase); } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TblCount");
}
ODELIX_API int32_t SQL_GetTblInfo() try {
    return SQL_GetTableInfo(S().currentDatabase);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_GetTblInfo");
}
std::string SQL_TblInfoStr(int32_t table, int32_t info) try {
    return SQL_TableInfoStr(S().currentDatabase, table, info);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_TblInfoStr");
}
ODELIX_API int32_t SQL_TblInfoSInt(int32_t table, int32_t info) try {
    return SQL_TableInfoSInt(S().currentDatabase, table, info);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TblInfoSInt");
}
int32_t SQL_TblNumber(std::string name, std::string type) try {
    // Both strings are this function's own copies, so they can be moved on instead of being copied
    // again.
    return SQL_TableNumber(S().currentDatabase, std::move(name), std::move(type));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TblNumber");
}
