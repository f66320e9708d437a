// SPDX-License-Identifier: Apache-2.0
// Start-up and shutdown of the library: SQL_Initialize sizes every table from the three
// maxima and allocates the ODBC environment; SQL_Shutdown closes everything and frees it.
#include <sys/syscall.h>
#include <unistd.h>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "diagnostics/trace_file.h"
#include "odelix.h"

namespace odx {

namespace {

// Takes the library from an empty state to a usable one and back. Initialisation checks the
// limits, allocates the environment handle, sizes the tables and then loads default options and
// statement modes. The handle must be stored early, because the option reset calls EnsureInit,
// which would start another initialisation if it were still null. Shutdown frees the handle but
// leaves the initialised flag set, so a later SQL_Initialize is refused.
void SizeTables(int32_t maxDatabase, int32_t maxStatement, int32_t maxColumn) {
    State& s = S();
    s.maxDatabase = maxDatabase;
    s.maxStatement = maxStatement;
    s.maxColumn = maxColumn;
    // One extra slot lets the highest number serve directly as an index. The limits 2, 2 and 32
    // give 3 databases with 3 statements each and 33 columns per statement.
    s.databases.assign(maxDatabase + 1, Database{});
    for (Database& db : s.databases) {
        db.statements.assign(maxStatement + 1, Statement{});
        for (Statement& st : db.statements) st.columns.assign(maxColumn + 1, Column{});
    }
    // Statements -1..max, so index statement + 1.
    s.ignoreLists.assign(maxDatabase + 1, std::vector<std::string>(maxStatement + 2));
}

}  // namespace

int32_t EnsureInit() {
    if (S().env != SQL_NULL_HENV) return 0;
    int32_t rc = SQL_Init();
    // SQL_SUCCESS_WITH_INFO is folded into 0, so callers can treat any other value as failure.
    return (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) ? 0 : rc;
}

}  // namespace odx

using namespace odx;

int32_t SQL_Initialize(int32_t maxDatabase, int32_t maxStatement, int32_t maxColumn,
                       int32_t reserved, int32_t odbcVersion, int32_t mustBeZero, int32_t spare,
                       int32_t iconModule) try {
    (void)spare;
    TraceEnter("SQL_Initialize" + LabelDb(maxDatabase) + "," + LabelStmt(maxStatement) + "," +
               LabelCol(maxColumn));
    if (maxDatabase < 1 || maxDatabase > 2 || maxStatement < 0 || maxStatement > 2 ||
        maxColumn < 32 || maxColumn > 999 || reserved < 1 || reserved > 256 || odbcVersion < 0 ||
        odbcVersion > 3)
        return TraceLeave(ODX_BAD_PARAMETER);
    State& s = S();
    if (s.initialised)
        return TraceLeave(RecordError(-1, -1, -1, ODX_CANT_BE_DONE, "SQL_Initialize"));
    if (mustBeZero != 0) return TraceLeave(ODX_BAD_PARAMETER);

    SQLHENV env = SQL_NULL_HENV;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return TraceLeave(rc);
    s.env = env;
    s.initialised = true;
    // ODBC wants the version declared before a connection handle is allocated. Requests for 0 or 1
    // are raised to 2.
    SQL_SetEnvironAttribSInt(SQL_ATTR_ODBC_VERSION, odbcVersion < 2 ? 2 : odbcVersion);

    SizeTables(maxDatabase, maxStatement, maxColumn);
    s.threadId = static_cast<long>(syscall(SYS_gettid));
    s.lastButton = -1;
    s.currentDatabase = 1;
    s.currentStatement = maxStatement >= 1 ? 1 : 0;
    // Has to precede SQL_OptionResetAll, which copies it into option 50.
    s.iconModule = iconModule;

    SQL_OptionResetAll();
    // Follows the option reset because the default modes come from options 70 to 84.
    SQL_ResetStatementMode(-1, -1);
    return TraceLeave(rc);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Initialize");
}

int32_t SQL_Init() try { return SQL_Initialize(2, 2, 32, 3, 3, 0, 0, 0); } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Init");
}

int32_t SQL_Shutdown() try {
    TraceEnter("SQL_Shutdown");
    // ODBC refuses to free an environment that still has connections.
    SQL_CloseDatabase(-1);
    TraceLine("Shutdown Complete.  Freeing Environment Handle.  Done");
    TraceOff();  // the file itself stays open until unload
    State& s = S();
    SQLRETURN rc = SQLFreeHandle(SQL_HANDLE_ENV, s.env);
    // A handle that could not be freed is kept, so the unload code can try again.
    if (rc == SQL_SUCCESS) s.env = SQL_NULL_HENV;
    return TraceLeave(rc);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Shutdown");
}

int32_t OdelixVersion() try {
    TraceEnter("OdelixVersion");
    return TraceLeave(-116);
} catch (...) {
    return odx::ExportFailed<int32_t>("OdelixVersion");
}
