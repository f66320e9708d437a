// SPDX-License-Identifier: Apache-2.0
// Environment attributes: read and set on the one ODBC environment handle.
#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"

using namespace odx;

// Passes integer attributes to and from the shared environment handle without ever creating that
// handle. Reading without a handle returns ODX_CANT_BE_DONE, while setting returns the ODBC code
// as it came.
int32_t SQL_EnvironAttribSInt(int32_t attribute) try {
    TraceEnter("SQL_EnvironAttribSInt, Attrib " + std::to_string(attribute));
    SQLHENV env = S().env;
    if (env == SQL_NULL_HENV) return TraceLeave(ODX_CANT_BE_DONE);
    // This 0 is also the result when SQLGetEnvAttr fails and writes nothing, since rc goes to
    // TraceDetail and not to the caller.
    SQLINTEGER value = 0;
    SQLRETURN rc = SQLGetEnvAttr(env, attribute, &value, sizeof value, nullptr);
    TraceDetail("GetEnvAttr", rc);
    return TraceLeave(value);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_EnvironAttribSInt");
}

int32_t SQL_SetEnvironAttribSInt(int32_t attribute, int32_t value) try {
    TraceEnter("SQL_SetEnvironAttribSInt, Attrib " + std::to_string(attribute) + ", Value " +
               std::to_string(value));
    // ODBC sets pooling for the whole process through a null handle, not on an allocated
    // environment.
    if (attribute == SQL_ATTR_CONNECTION_POOLING)
        return TraceLeave(RecordError(-1, -1, -1, ODX_BAD_PARAMETER, "SQL_SetEnvironAttribSInt"));
    // ODBC takes integer attributes by value inside the pointer argument, hence the widening to
    // pointer size.
    SQLRETURN rc = SQLSetEnvAttr(S().env, attribute,
                                 reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(value)), 0);
    TraceDetail("SetEnvAttr", rc);
    return TraceLeave(rc);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_SetEnvironAttribSInt");
}
