// SPDX-License-Identifier: Apache-2.0
// Statement modes (attribute values applied whenever a statement opens), direct statement
// attribute access, and the SQL text a statement holds or the driver would send.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"

using namespace odx;

namespace {

std::string AttribTail(int32_t attribute) {
    return ", Attrib " + std::to_string(attribute);
}

}  // namespace

// Only stores the value; SQL_OpenStatement sends it later. Attributes 4 and 9 pass the range check
// and are stored too, but no open applies them. On a statement that is already open the value is
// still kept, and the advisory says it is not yet in force.
ODELIX_API int32_t SQL_StatementMode(int32_t database, int32_t statement, int32_t attribute,
                                     uint32_t value) try {
    EnterStmtWith("SQL_StatementMode", database, statement,
                  AttribTail(attribute) + ", Value " + std::to_string(value));
    if (!ValidDb(database) || !ValidStmt(statement) || attribute < -2 || attribute > 12)
        return TraceLeave(
            RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_StatementMode"));
    Statement& st = *Stmt(database, statement);
    // The range check above keeps the index within 0 to 14. The cast keeps the bit pattern, and
    // SQL_OpenStatement casts it back, so 4294967295 is held as -1 and sent as 4294967295.
    st.modes[attribute + 2] = static_cast<int32_t>(value);
    // The driver sees the value only when the statement next opens.
    if (st.handle != SQL_NULL_HSTMT)
        return TraceLeave(RecordError(database, statement, -1, ODX_ADVISORY, "SQL_StatementMode"));
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_StatementMode");
}

// Database -1 means all databases and statement -1 all statements from 1 up.
ODELIX_API int32_t SQL_ResetStatementMode(int32_t database, int32_t statement) try {
    EnterStmt("SQL_ResetStatementMode", database, statement);
    if (database == -1) {
        // The statement argument is ignored here: each database is reset in full. Results of the
        // nested calls are dropped.
        for (int32_t d = 1; d <= S().maxDatabase; ++d) SQL_ResetStatementMode(d, -1);
        return TraceLeave(0);
    }
    if (!ValidDb(database) || (statement != -1 && !ValidStmt(statement)))
        return TraceLeave(
            RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_ResetStatementMode"));
    if (statement == -1) {
        // Starts at 1, so statement 0 is left out, in line with SQL_OpenStatement, which applies
        // no modes to it.
        for (int32_t n = 1; n <= S().maxStatement; ++n) CopyDefaultModes(*Stmt(database, n));
    } else {
        CopyDefaultModes(*Stmt(database, statement));
    }
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResetStatementMode");
}

// Returns 0 on failure, which is also a legitimate attribute value; only the recorded errors tell
// the two apart.
ODELIX_API uint32_t SQL_StatementAttrib(int32_t database, int32_t statement,
                                        int32_t attribute) try {
    EnterStmtWith("SQL_StatementAttrib", database, statement, AttribTail(attribute));
    // With a kCheck code RecordError works as a test: 0 means the statement is open and the call
    // may go on. It must come before the handle is used below.
    if (RecordError(database, statement, -1, kCheckStmtOpen, "SQL_StatementAttrib") != 0)
        return TraceLeaveU(0);
    // SQL_ATTR_METADATA_ID lies far outside the numeric range, so it is admitted by name.
    bool accepted = (attribute >= -2 && attribute <= 27) || attribute == SQL_ATTR_METADATA_ID;
    // These numbers lie inside the range but are refused. Reading and setting accept different
    // sets: 14 can be read here but not set, as SQL_SetStatementAttrib stops at 12, while 13 can
    // be neither read nor set.
    switch (attribute) {
        case 4:
        case 9:
        case 13:
        case 15:
        case 19:
        case 20:
        case 24:
        case 25:
            accepted = false;
            break;
        default:
            break;
    }
    if (!accepted) {
        RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_StatementAttrib");
        return TraceLeaveU(0);
    }
    // 64-bit drivers write SQLULEN-sized values; read into a full word and keep the low 32 bits.
    SQLULEN value = 0;
    // The variable starts at 0, so any bytes a driver leaves unwritten read as zero.
    SQLRETURN rc =
        SQLGetStmtAttr(Stmt(database, statement)->handle, attribute, &value, sizeof value, nullptr);
    TraceDetail("GetStmtAttr", rc);
    CollectDiag(database, statement, -1, rc);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return TraceLeaveU(0);
    return TraceLeaveU(static_cast<uint32_t>(value));
} catch (...) {
    return odx::ExportFailed<uint32_t>("SQL_StatementAttrib");
}

// Changes the open statement at once and leaves the stored modes alone, so the setting is lost
// when the statement is closed and reopened. SQL_OpenStatement calls this for each mode that is
// not a default.
ODELIX_API int32_t SQL_SetStatementAttrib(int32_t database, int32_t statement, int32_t attribute,
                                          uint32_t value) try {
    EnterStmtWith("SQL_SetStatementAttrib", database, statement,
                  AttribTail(attribute) + ", Value " + std::to_string(value));
    if (attribute > 12)
        return TraceLeave(
            RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_SetStatementAttrib"));
    int32_t r = RecordError(database, statement, -1, kCheckStmtOpen, "SQL_SetStatementAttrib");
    if (r != 0) return TraceLeave(r);
    // This refusal shows only in the recorded error: the return value is 0, the same as
    // SQL_SUCCESS. An attribute above 12 returns its error code instead, and does so before the
    // open check.
    if (attribute < -2 || attribute == 4 || attribute == 9) {
        RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_SetStatementAttrib");
        return TraceLeave(0);
    }
    // For integer attributes ODBC takes the value itself in the pointer argument, not an address.
    // Going through uintptr_t widens without sign extension, so 4294967295 does not become a
    // 64-bit -1.
    SQLRETURN rc = SQLSetStmtAttr(Stmt(database, statement)->handle, attribute,
                                  reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(value)), 4);
    TraceDetail("SetStmtAttr", rc);
    CollectDiag(database, statement, -1, rc);
    // The raw ODBC code goes back, which is why SQL_OpenStatement compares it with SQL_SUCCESS and
    // SQL_SUCCESS_WITH_INFO.
    return TraceLeave(rc);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_SetStatementAttrib");
}

// Asks the driver to translate the SQL without running it. An open database is enough, no
// statement is needed. Any failure gives an empty string and a recorded error.
std::string SQL_StatementNativeSyntax(int32_t database, std::string sql) try {
    EnterDbWith("SQL_StatementNativeSyntax", database, ", " + sql);
    if (RecordError(database, -1, -1, kCheckDbOpen, "SQL_StatementNativeSyntax") != 0)
        return TraceLeaveText("");
    if (sql.empty()) {
        RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_StatementNativeSyntax");
        return TraceLeaveText("");
    }
    // The translation may be longer than the input, so it gets twice the room: 20 bytes of SQL get
    // a 40-byte buffer. Empty SQL was refused above, so the buffer has at least two bytes.
    std::string out(sql.size() * 2, '\0');
    SQLINTEGER outLength = 0;
    SQLRETURN rc =
        SQLNativeSql(Db(database)->handle, reinterpret_cast<SQLCHAR*>(sql.data()),
                     static_cast<SQLINTEGER>(sql.size()), reinterpret_cast<SQLCHAR*>(out.data()),
                     static_cast<SQLINTEGER>(out.size()), &outLength);
    TraceDetail("NativeSql", rc);
    CollectDiag(database, -1, -1, rc);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return TraceLeaveText("");
    // The driver reports the full length of the translation, which may exceed the buffer. A
    // negative length counts as 0 and a larger one is capped at the buffer size: with 16 bytes of
    // room, a length of 5 keeps 5 and a length of 30 keeps 16.
    return TraceLeaveText(
        out.substr(0, std::min<size_t>(std::max<SQLINTEGER>(outLength, 0), out.size())));
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_StatementNativeSyntax");
}

std::string SQL_StatementInfoStr(int32_t database, int32_t statement, int32_t info) try {
    EnterStmtWith("SQL_StatementInfoStr", database, statement,
                  ", Info Type " + std::to_string(info));
    if (RecordError(database, statement, -1, kCheckStmtOpen, "SQL_StatementInfoStr") != 0)
        return TraceLeaveText("");
    const std::string& text = Stmt(database, statement)->text;
    // SQL_Statement stores the text behind a two-character mark, "P " for prepared or "I " for
    // immediate, so "P SELECT 1" gives "SELECT 1". The size test matters because substr throws
    // when the start lies past the end, and the text is empty after a close.
    std::string sql = text.size() >= 2 ? text.substr(2) : std::string();
    if (info == 1) return TraceLeaveText(sql);
    // If the statement holds no text, the nested call gets an empty string, records a bad
    // parameter and returns an empty string.
    if (info == 2) return TraceLeaveText(SQL_StatementNativeSyntax(database, sql));
    RecordError(database, statement, -1, ODX_BAD_PARAMETER, "SQL_StatementInfoStr");
    return TraceLeaveText("");
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_StatementInfoStr");
}

// Short forms on the current database and statement.
ODELIX_API int32_t SQL_StmtMode(int32_t attribute, uint32_t value) try {
    return SQL_StatementMode(S().currentDatabase, S().currentStatement, attribute, value);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_StmtMode");
}
ODELIX_API int32_t SQL_ResetStmtMode() try {
    return SQL_ResetStatementMode(S().currentDatabase, S().currentStatement);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResetStmtMode");
}
ODELIX_API uint32_t SQL_StmtAttrib(int32_t attribute) try {
    return SQL_StatementAttrib(S().currentDatabase, S().currentStatement, attribute);
} catch (...) {
    return odx::ExportFailed<uint32_t>("SQL_StmtAttrib");
}
ODELIX_API int32_t SQL_SetStmtAttrib(int32_t attribute, uint32_t value) try {
    return SQL_SetStatementAttrib(S().currentDatabase, S().currentStatement, attribute, value);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_SetStmtAttrib");
}
// The text is moved on, so the short form adds no further copy.
std::string SQL_StmtNativeSyntax(std::string sql) try {
    return SQL_StatementNativeSyntax(S().currentDatabase, std::move(sql));
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_StmtNativeSyntax");
}
std::string SQL_StmtInfoStr(int32_t info) try {
    return SQL_StatementInfoStr(S().currentDatabase, S().currentStatement, info);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_StmtInfoStr");
}
