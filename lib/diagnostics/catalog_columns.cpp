// SPDX-License-Identifier: Apache-2.0
// The column lists of a database's tables: loaded per table on first use into slots 1 (count)
// and 11 (column block) of the table's entry, and served by column number, info and name.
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

// Puts value between the slot head of table/slot and the slot's byte 27.
void SetSlot(std::string& block, int32_t table, int32_t slot, const std::string& value) {
    // A slot head is six bytes: the slot number as a byte, the table in four hex digits, the slot
    // byte again. Slot 11 of table 26 starts with byte 11, "001A", byte 11.
    const char mark = static_cast<char>(slot);
    std::string head(1, mark);
    head += Hex4(table);
    head += mark;
    size_t at = block.find(head);
    // A table without an entry in the block has no head to find; the value is then dropped without
    // an error.
    if (at == std::string::npos) return;
    at += head.size();
    size_t end = block.find('\x1B', at);
    if (end == std::string::npos) return;
    // Whatever the slot held is replaced, so loading a table again swaps its list instead of
    // adding to it. The value must not hold byte 27, 28 or 29, which end a slot, a table entry and
    // a field for the code that reads the block.
    block.replace(at, end - at, value);
}

std::string ColTail(int32_t table, int32_t column, int32_t info) {
    return ", Tbl " + std::to_string(table) + "," + LabelCol(column) + ", Info Type " +
           std::to_string(info);
}

}  // namespace

// Queries the driver on every call, even if the columns are already there; the check for first use
// sits in SQL_TableInfoStr. The table's two slots are written only after the query has succeeded,
// so a failed reload keeps the earlier list.
ODELIX_API int32_t SQL_GetTableColumns(int32_t database, int32_t table) try {
    EnterDbWith("SQL_GetTableColumns", database, ", Tbl " + std::to_string(table));
    if (!HasHandle(database))
        return TraceLeave(RecordError(database, -1, -1, kCheckDbOpen, "SQL_GetTableColumns"));
    Database& db = *Db(database);
    // The table list has to come first: it supplies the name to query, the count checked below and
    // the empty slots that SetSlot fills.
    if (db.tableBlock.empty()) {
        int32_t r = SQL_GetTableInfo(database);
        if (r != 0) return TraceLeave(r);
    }
    if (table < 1 || table > db.tableCount)
        return TraceLeave(RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_GetTableColumns"));
    std::string rowsText;
    int32_t rows = 0;
    int32_t r = CatalogQuery(database, table, kApiColumns, "SQL_GetTableColumns", rowsText, rows);
    if (r != 0) return TraceLeave(r);
    std::string block;
    const std::string hexTable = Hex4(table);
    size_t start = 0;
    // The column number is the row's position in the driver's result, counted from 1.
    for (int32_t c = 1; start < rowsText.size(); ++c) {
        size_t end = rowsText.find('\x1E', start);
        if (end == std::string::npos) end = rowsText.size();
        const std::string key = hexTable + Hex4(c);
        // Two keyed fields go in front of the driver's values, which moves value n of SQLColumns
        // to field n + 2. COLUMN_NAME, its value 4, is therefore field 6 and is asked for as info
        // 106.
        block += '\x15' + key + '\x15' + '\x17' + '\x1F';
        block += '\x16' + key + '\x16' + '\x17' + '\x1F';
        block += rowsText.substr(start, end - start) + '\x1E';
        start = end + 1;
    }
    // After a load this slot is never empty, as a table without columns gets "0". SetSlot searches
    // for its head afresh, so the block may grow between the two calls.
    SetSlot(db.tableBlock, table, 1, std::to_string(rows));
    // The column block can be nested in a slot because its own framing uses bytes 30 and 31, at
    // which a table entry is not split.
    SetSlot(db.tableBlock, table, 11, block);
    TraceLine("Table Info loaded");
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_GetTableColumns");
}

ODELIX_API int32_t SQL_TableColumnCount(int32_t database, int32_t table) try {
    EnterDbWith("SQL_TableColumnCount", database, ", Tbl " + std::to_string(table));
    // Asking for slot 1 loads the columns if that has not happened yet.
    return TraceLeave(RoundToSInt(LeadingNumber(SQL_TableInfoStr(database, table, 1))));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TableColumnCount");
}

std::string SQL_TableColumnInfoStr(int32_t database, int32_t table, int32_t column,
                                   int32_t info) try {
    EnterDbWith("SQL_TableColumnInfoStr", database, ColTail(table, column, info));
    if (info < 100 || info > 134) {
        RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_TableColumnInfoStr");
        return TraceLeaveText("");
    }
    std::string text = SQL_TableInfoStr(database, table, 11);
    // Column 0 or less keeps all columns and info 100 keeps all fields: 0 with 100 returns the
    // whole block, 2 with 106 the name of the second column.
    if (column > 0) text = Piece(text, '\x1E', column);
    if (info - 100 > 0) text = Piece(text, '\x1F', info - 100);
    return TraceLeaveText(text);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_TableColumnInfoStr");
}

ODELIX_API int32_t SQL_TableColumnInfoSInt(int32_t database, int32_t table, int32_t column,
                                           int32_t info) try {
    EnterDbWith("SQL_TableColumnInfoSInt", database, ColTail(table, column, info));
    return TraceLeave(
        RoundToSInt(LeadingNumber(SQL_TableColumnInfoStr(database, table, column, info))));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TableColumnInfoSInt");
}

int32_t SQL_TableColumnNumber(int32_t database, int32_t table, std::string name) try {
    EnterDbWith("SQL_TableColumnNumber", database,
                ", Tbl " + std::to_string(table) + ", ColName " + name);
    if (!HasHandle(database)) {
        RecordError(database, -1, -1, kCheckDbOpen, "SQL_TableColumnNumber");
        return TraceLeave(-1);
    }
    // The count loads the columns on first use, so the lookups in the loop read the stored block.
    const int32_t count = SQL_TableColumnCount(database, table);
    for (int32_t c = 1; c <= count; ++c) {
        std::string colName = SQL_TableColumnInfoStr(database, table, c, 106);
        // The sizes must agree first: strncasecmp stops after name.size() characters and alone
        // would let "ID" match "IDENT". If names differ only in case, the lowest column number
        // wins.
        if (colName.size() == name.size() &&
            strncasecmp(colName.c_str(), name.c_str(), name.size()) == 0)
            return TraceLeave(c);
    }
    return TraceLeave(-1);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TableColumnNumber");
}

// Short forms on the current database.
ODELIX_API int32_t SQL_GetTblCols(int32_t table) try {
    // The short forms write no trace entry of their own and leave the check of the database number
    // to the long form.
    return SQL_GetTableColumns(S().currentDatabase, table);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_GetTblCols");
}
int32_t SQL_TblColNumber(int32_t table, std::string name) try {
    return SQL_TableColumnNumber(S().currentDatabase, table, std::move(name));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TblColNumber");
}
std::string SQL_TblColInfoStr(int32_t table, int32_t column, int32_t info) try {
    return SQL_TableColumnInfoStr(S().currentDatabase, table, column, info);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_TblColInfoStr");
}
ODELIX_API int32_t SQL_TblColInfoSInt(int32_t table, int32_t column, int32_t info) try {
    return SQL_TableColumnInfoSInt(S().currentDatabase, table, column, info);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TblColInfoSInt");
}
ODELIX_API int32_t SQL_TblColCount(int32_t table) try {
    return SQL_TableColumnCount(S().currentDatabase, table);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TblColCount");
}
