// SPDX-License-Identifier: Apache-2.0
// Connection attributes, the driver's function list and transaction completion of an open
// database.
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"
#include "statements/numeric_text.h"

using namespace odx;

namespace {

// Folds a number that Db() rejects and a slot without a connection into the same SQL_NULL_HDBC, so
// callers test for one value. A non-null handle means allocated, not necessarily connected.
SQLHDBC Handle(int32_t database) {
    Database* db = Db(database);
    return db ? db->handle : SQL_NULL_HDBC;
}

}  // namespace

// Answers text attributes as text and integer ones as four raw bytes. An empty answer can mean a
// failure, an empty text or an integer of zero, so only the error stack tells them apart.
std::string SQL_DatabaseAttribStr(int32_t database, int32_t attribute) try {
    EnterDbWith("SQL_DatabaseAttribStr", database, ", Attrib " + std::to_string(attribute));
    // With option 10 set, reading from a closed database first tries to open it through the
    // driver's own prompt. The open's result is not used: the handle is looked up again below, and
    // that decides.
    if (Handle(database) == SQL_NULL_HDBC && IntOption(10) && database >= 1 &&
        database <= S().maxDatabase) {
        int32_t prompt = SQL_DRIVER_PROMPT;
        SQL_OpenDatabase(database, "", prompt);
    }
    if (Handle(database) == SQL_NULL_HDBC) {
        RecordError(database, -1, -1, ODX_DB_NOT_OPEN, "SQL_DatabaseAttribStr");
        return TraceLeaveText("");
    }
    // Zero-filled because the first four bytes are read as a number when the driver reports no
    // length.
    char buffer[2048] = {};
    SQLINTEGER outLength = 0;
    SQLRETURN rc =
        SQLGetConnectAttr(Handle(database), attribute, buffer, sizeof buffer, &outLength);
    TraceDetail("GetConnectAttr", rc);
    CollectDiag(database, -1, -1, rc);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return TraceLeaveText("");
    // ODBC reports the full length even when it cut the value short. With 5000 reported, only the
    // 2048 bytes of the buffer are copied.
    if (outLength > 0)
        return TraceLeaveText(
            std::string(buffer, std::min<size_t>(static_cast<size_t>(outLength), sizeof buffer)));
    // Drivers may leave the length untouched for integer attributes, so a length of 0 leads here.
    // A value of 1 gives its four bytes in machine order; 0 gives an empty text.
    uint32_t value;
    std::memcpy(&value, buffer, 4);
    return TraceLeaveText(value == 0 ? std::string() : std::string(buffer, 4));
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_DatabaseAttribStr");
}

ODELIX_API uint32_t SQL_DatabaseAttribUInt(int32_t database, int32_t attribute) try {
    EnterDbWith("SQL_DatabaseAttribUInt", database, ", Attrib " + std::to_string(attribute));
    // Goes through the text form, so a closed database may be opened here too under option 10.
    return TraceLeaveU(AnswerUInt(SQL_DatabaseAttribStr(database, attribute)));
} catch (...) {
    return odx::ExportFailed<uint32_t>("SQL_DatabaseAttribUInt");
}

ODELIX_API int32_t SQL_SetDatabaseAttribUInt(int32_t database, int32_t attribute,
                                             uint32_t value) try {
    EnterDbWith("SQL_SetDatabaseAttribUInt", database,
                ", Attrib " + std::to_string(attribute) + ", Value " + std::to_string(value));
    // An allocated handle is enough here. SQL_OpenDatabase relies on that to set the cursor mode
    // before the driver connects.
    if (Handle(database) == SQL_NULL_HDBC)
        return TraceLeave(RecordError(database, -1, -1, kCheckDbOpen, "SQL_SetDatabaseAttribUInt"));
    if (attribute != SQL_ATTR_ODBC_CURSORS && attribute != SQL_ATTR_TRACE &&
        attribute != SQL_ATTR_AUTOCOMMIT)
        return TraceLeave(
            RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_SetDatabaseAttribUInt"));
    // ODBC takes an integer attribute in the pointer argument itself, not through an address, so
    // the value is widened to pointer size and cast.
    SQLRETURN rc =
        SQLSetConnectAttr(Handle(database), attribute,
                          reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(value)), 0);
    TraceDetail("SetConnectAttr", rc);
    return TraceLeave(CollectDiag(database, -1, -1, rc));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_SetDatabaseAttribUInt");
}

// Answers -1 for available and 0 for not available; errors also give 0 and are recorded.
ODELIX_API int32_t SQL_FunctionAvailable(int32_t database, int32_t function) try {
    EnterDbWith("SQL_FunctionAvailable", database, ", Func " + std::to_string(function));
    if (Handle(database) == SQL_NULL_HDBC) {
        RecordError(database, -1, -1, kCheckDbOpen, "SQL_FunctionAvailable");
        return TraceLeave(0);
    }
    // The "all functions" requests, 0 and SQL_API_ODBC3_ALL_FUNCTIONS, make SQLGetFunctions fill a
    // whole array, which would overrun the single variable passed below.
    if (function <= 0 || function == SQL_API_ODBC3_ALL_FUNCTIONS) {
        RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_FunctionAvailable");
        return TraceLeave(0);
    }
    SQLUSMALLINT supported = 0;
    SQLRETURN rc =
        SQLGetFunctions(Handle(database), static_cast<SQLUSMALLINT>(function), &supported);
    if (Tracing() && S().traceDetailed) TraceLine("GetFunctions r" + std::to_string(supported));
    CollectDiag(database, -1, -1, rc);
    if ((rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && supported) {
        TraceLine("Function IS Available");
        return TraceLeave(-1);
    }
    TraceLine("Function NOT Available");
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_FunctionAvailable");
}

ODELIX_API int32_t SQL_EndTransaction(int32_t database, int32_t completionType) try {
    EnterDbWith("SQL_EndTransaction", database, ", Value " + std::to_string(completionType));
    // Here RecordError acts as a test: with kCheckDbOpen it gives 0 when the database is open, and
    // any other result is the error to return.
    int32_t r = RecordError(database, -1, -1, kCheckDbOpen, "SQL_EndTransaction");
    if (r != 0) return TraceLeave(r);
    if (completionType != SQL_COMMIT && completionType != SQL_ROLLBACK)
        return TraceLeave(RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_EndTransaction"));
    // Naming the connection handle limits the commit or rollback to this database; the environment
    // handle would reach its other connections too.
    SQLRETURN rc =
        SQLEndTran(SQL_HANDLE_DBC, Handle(database), static_cast<SQLSMALLINT>(completionType));
    TraceDetail("EndTran", rc);
    return TraceLeave(CollectDiag(database, -1, -1, rc));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_EndTransaction");
}

// Short forms on the current database.
std::string SQL_DBAttribStr(int32_t attribute) try {
    return SQL_DatabaseAttribStr(S().currentDatabase, attribute);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_DBAttribStr");
}
ODELIX_API uint32_t SQL_DBAttribUInt(int32_t attribute) try {
    return SQL_DatabaseAttribUInt(S().currentDatabase, attribute);
} catch (...) {
    return odx::ExportFailed<uint32_t>("SQL_DBAttribUInt");
}
ODELIX_API int32_t SQL_SetDBAttribUInt(int32_t attribute, uint32_t value) try {
    return SQL_SetDatabaseAttribUInt(S().currentDatabase, attribute, value);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_SetDBAttribUInt");
}
ODELIX_API int32_t SQL_FuncAvail(int32_t function) try {
    return SQL_FunctionAvailable(S().currentDatabase, function);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_FuncAvail");
}
ODELIX_API int32_t SQL_EndTran(int32_t completionType) try {
    // The current database is looked up at the call, so switching it between a statement and this
    // call completes the transaction on a different connection.
    return SQL_EndTransaction(S().currentDatabase, completionType);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_EndTran");
}
