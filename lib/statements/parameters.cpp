// SPDX-License-Identifier: Apache-2.0
// Parameters of a prepared statement: the caller's arrays bound column-wise, and the number of
// parameter sets that one execute sends. Many rows then cost one prepare and one execute
// instead of one statement text each for the driver to parse.
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"

using namespace odx;

// Connects the caller's arrays to the parameter markers of a statement and sets how many rows of
// those arrays one execute sends. SQL_BindParameter is called once per marker and
// SQL_ParameterSets once per batch size; both must be done before the execute, which happens
// elsewhere. Both work directly on the driver's statement handle, and the driver keeps the
// settings and pointers given here. The assertion guards the cast of the caller's int64_t lengths
// to SQLLEN.
static_assert(sizeof(SQLLEN) == sizeof(int64_t), "lengths are passed as 64-bit SQLLEN values");

// The driver stores the addresses and reads them only at execute time, so buffer and lengths must
// stay alive and in place until then. For variable-length types, element is the distance between
// rows: with 20 bytes, the third row starts at offset 40.
ODELIX_API int32_t SQL_BindParameter(int32_t database, int32_t statement, int32_t parameter,
                                     int32_t cType, int32_t sqlType, uint32_t columnSize,
                                     void* buffer, int64_t element, int64_t* lengths) try {
    constexpr const char* kName = "SQL_BindParameter";
    EnterStmtWith(kName, database, statement,
                  ", Param " + std::to_string(parameter) + ", CType " + std::to_string(cType) +
                      ", SqlType " + std::to_string(sqlType) + ", Size " +
                      std::to_string(columnSize));
    int32_t r = RecordError(database, statement, -1, kCheckStmtOpen, kName);
    if (r != 0) return TraceLeave(r);
    // Markers count from 1, and the upper limit keeps the number within 16 bits for the cast
    // below. A null lengths array is let through, since ODBC allows it.
    if (parameter < 1 || parameter > 32767 || element < 0 || buffer == nullptr)
        return TraceLeave(RecordError(database, statement, -1, ODX_BAD_PARAMETER, kName));
    SQLRETURN rc = SQLBindParameter(
        Stmt(database, statement)->handle, static_cast<SQLUSMALLINT>(parameter), SQL_PARAM_INPUT,
        static_cast<SQLSMALLINT>(cType), static_cast<SQLSMALLINT>(sqlType), columnSize, 0, buffer,
        static_cast<SQLLEN>(element), reinterpret_cast<SQLLEN*>(lengths));
    TraceDetail("BindParameter", rc);
    return TraceLeave(CollectDiag(database, statement, -1, rc));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_BindParameter");
}

// The settings stay on the handle after an execute, so a caller going back to single rows has to
// set the count to 1 again.
ODELIX_API int32_t SQL_ParameterSets(int32_t database, int32_t statement, uint32_t sets,
                                     uint16_t* statuses) try {
    constexpr const char* kName = "SQL_ParameterSets";
    EnterStmtWith(kName, database, statement, ", Sets " + std::to_string(sets));
    int32_t r = RecordError(database, statement, -1, kCheckStmtOpen, kName);
    if (r != 0) return TraceLeave(r);
    if (sets == 0)
        return TraceLeave(RecordError(database, statement, -1, ODX_BAD_PARAMETER, kName));
    SQLHSTMT handle = Stmt(database, statement)->handle;
    SQLRETURN rc = SQLSetStmtAttr(handle, SQL_ATTR_PARAM_BIND_TYPE,
                                  reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0);
    TraceDetail("SetStmtAttr", rc);
    // Each step runs only if the one before succeeded, so rc holds the first failure. CollectDiag
    // then reads its diagnostics before another call on the handle clears them.
    if (SQL_SUCCEEDED(rc)) {
        // ODBC takes integer attributes by value in the pointer argument; the count is widened to
        // pointer size first.
        rc = SQLSetStmtAttr(handle, SQL_ATTR_PARAMSET_SIZE,
                            reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(sets)), 0);
        TraceDetail("SetStmtAttr", rc);
    }
    if (SQL_SUCCEEDED(rc)) {
        // The driver writes one status per set during the execute, so 500 sets need room for 500
        // entries that live until then. A null pointer turns the reporting off.
        rc = SQLSetStmtAttr(handle, SQL_ATTR_PARAM_STATUS_PTR, statuses, 0);
        TraceDetail("SetStmtAttr", rc);
    }
    return TraceLeave(CollectDiag(database, statement, -1, rc));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ParameterSets");
}

ODELIX_API int32_t SQL_BindParam(int32_t parameter, int32_t cType, int32_t sqlType,
                                 uint32_t columnSize, void* buffer, int64_t element,
                                 int64_t* lengths) try {
    // Tracing and checks happen in the long form.
    return SQL_BindParameter(S().currentDatabase, S().currentStatement, parameter, cType, sqlType,
                             columnSize, buffer, element, lengths);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_BindParam");
}

ODELIX_API int32_t SQL_ParamSets(uint32_t sets, uint16_t* statuses) try {
    return SQL_ParameterSets(S().currentDatabase, S().currentStatement, sets, statuses);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ParamSets");
}
