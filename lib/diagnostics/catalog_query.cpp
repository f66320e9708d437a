// SPDX-License-Identifier: Apache-2.0
// The one catalog query routine (SQLTables / SQLColumns on the library's statement 0).
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <string>

#include "core/state.h"
#include "diagnostics/catalog.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"

namespace odx {
namespace {

// An empty filter goes to the driver as a null pointer.
SQLCHAR* Arg(std::string& text) {
    // The pointer leads into the caller's string, which must stay alive and unchanged until the
    // ODBC call returns.
    return text.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(text.data());
}
// The highest value of a signed 16-bit SQLSMALLINT; up to this size the cast in Len keeps the
// length exact.
constexpr size_t kLongestFilter = 32767;

SQLSMALLINT Len(const std::string& text) {
    return static_cast<SQLSMALLINT>(text.size());
}

// A catalog value as text: character columns as they are, numbers in decimal.
std::string CatalogValue(int32_t database, int32_t column) {
    // The type reported for the result column decides how it is read, so the same code serves the
    // rows of SQLTables and SQLColumns.
    switch (SQL_ResultColumnType(database, 0, column)) {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
            return SQL_ResultColumnStr(database, 0, column);
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR: {
            std::string s = SQL_ResultColumnStr(database, 0, column);
            // Cuts the text at its first NUL. Without one, find returns npos and substr keeps the
            // whole string.
            return s.substr(0, s.find('\0'));
        }
        default:
            return std::to_string(SQL_ResultColumnSInt(database, 0, column));
    }
}

// SQLColumns reads its table argument as a pattern, where "_" and "%" match any character: a
// table named "a_b" would also collect the columns of "axb". The name is escaped with the
// driver's search-pattern escape so that it matches itself only.
std::string LiteralPattern(int32_t database, const std::string& name) {
    // A name without wildcards needs no escaping, which also saves asking the driver for its
    // escape.
    if (name.find_first_of("_%") == std::string::npos) return name;
    const std::string escape = SQL_DatabaseInfoStr(database, SQL_SEARCH_PATTERN_ESCAPE);
    // Without an escape the wildcards cannot be quoted, so the name is passed on as it is and
    // still acts as a pattern.
    if (escape.empty()) return name;
    std::string pattern;
    for (char ch : name) {
        // With the escape "\", the name a_b becomes a\_b. A character of the escape itself is
        // prefixed too, or it would be taken as quoting whatever follows it.
        if (ch == '_' || ch == '%' || escape.find(ch) != std::string::npos) pattern += escape;
        pattern += ch;
    }
    return pattern;
}

}  // namespace

std::string Hex4(int32_t n) {
    char buf[16];
    // The mask keeps the result at four digits: 26 gives "001A" and 65536 wraps to "0000". The
    // slot code counts on this fixed width when it strips a six-byte head.
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(n) & 0xFFFFu);
    return buf;
}

std::string Piece(const std::string& text, char sep, int32_t n) {
    if (n < 1) return std::string();
    size_t start = 0;
    for (int32_t i = 1; i < n; ++i) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) return std::string();
        start = at + 1;
    }
    size_t end = text.find(sep, start);
    // The last piece has no separator after it and runs to the end. If the text ends with sep,
    // start equals its size and the piece is empty.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int32_t CatalogQuery(int32_t database, int32_t table, int32_t function, const char* name,
                     std::string& out, int32_t& rows) {
    Database* db = Db(database);
    // Db accepts 0 because slot 0 exists, so that number has to be refused separately.
    if (!db || db->handle == SQL_NULL_HDBC || database < 1)
        return RecordError(database, 0, -1, kCheckDbOpen, name);
    if (!SQL_FunctionAvailable(database, function))
        return RecordError(database, 0, -1, ODX_CANT_BE_DONE, name);
    std::string tableArg;
    if (function == kApiTables) {
        // Option 5 is not escaped, so wildcards in it select tables by pattern, unlike the exact
        // name used for columns.
        tableArg = TextOption(5);
        if (Tracing() && S().traceDetailed) TraceLine("Opt Table  >" + tableArg + "<");
    } else {
        if (table > 0 && table > db->tableCount)
            return RecordError(database, 0, -1, ODX_BAD_PARAMETER, name);
        tableArg = SQL_TableInfoStr(database, table, 23);
        if (Tracing() && S().traceDetailed) TraceLine("Table  >" + tableArg + "<");
        tableArg = LiteralPattern(database, tableArg);
    }
    if (Stmt(database, 0)->handle != SQL_NULL_HSTMT) {
        // An open statement 0 is closed only if option 16 allows it. The handle is looked at again
        // afterwards, since opening over a remaining one would lose it.
        if (!IntOption(16) || !Ok(SQL_CloseStatement(database, 0)) ||
            Stmt(database, 0)->handle != SQL_NULL_HSTMT)
            return RecordError(database, 0, -1, ODX_STMT_NOT_CLOSED, name);
    }
    int32_t r = SQL_OpenStatement(database, 0);
    if (!Ok(r)) return r;

    std::string catalog = TextOption(8), schema = TextOption(7), type = TextOption(6);
    // The driver takes these lengths as 16-bit numbers: a longer filter would wrap to another
    // length and name something else.
    for (const std::string* text : {&catalog, &schema, &tableArg, &type}) {
        if (text->size() > kLongestFilter) {
            SQL_CloseStatement(database, 0);
            return RecordError(database, 0, -1, ODX_BAD_PARAMETER, name);
        }
    }
    SQLHSTMT h = Stmt(database, 0)->handle;
    SQLRETURN rc = function == kApiTables
                       ? SQLTables(h, Arg(catalog), Len(catalog), Arg(schema), Len(schema),
                                   Arg(tableArg), Len(tableArg), Arg(type), Len(type))
                       : SQLColumns(h, Arg(catalog), Len(catalog), Arg(schema), Len(schema),
                                    Arg(tableArg), Len(tableArg), nullptr, 0);
    if (Tracing() && S().traceDetailed)
        TraceLine("API " + std::to_string(function) + " r" + std::to_string(rc));
    // Diagnostics are collected before anything else runs on the handle, because the next ODBC
    // call on it would discard them. If the query failed, this result is what the caller gets.
    r = CollectDiag(database, 0, -1, rc);
    out.clear();
    rows = 0;
    if (Ok(rc)) {
        SQL_AutoBindColumn(database, 0, -1);
        const int32_t columns = SQL_ResultColumnCount(database, 0);
        for (;;) {
            r = SQL_FetchResult(database, 0, 0);
            if (r == SQL_NO_DATA) {
                r = 0;
                break;
            }
            if (!Ok(r)) break;
            // With option 47 at 100, the hundredth row is still accepted and the next one ends the
            // query with an error. The rows gathered so far stay in out, so a caller must check
            // the return code before using them.
            if (++rows > IntOption(47)) {
                r = RecordError(database, 0, -1, ODX_TOO_MANY_ITEMS, name);
                break;
            }
            // The separator follows the last value as well: a row of A and B becomes A, byte 31,
            // B, byte 31, byte 30.
            for (int32_t c = 1; c <= columns; ++c) out += CatalogValue(database, c) + '\x1F';
            out += '\x1E';
        }
    }
    // The result of closing is not kept, so r still tells how the fetch ended.
    SQL_CloseStatement(database, 0);
    if (Tracing() && S().traceDetailed)
        TraceLine(std::to_string(rows) + " rows, vol = " + std::to_string(out.size()));
    return r;
}

}  // namespace odx
