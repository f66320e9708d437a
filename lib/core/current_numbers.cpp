// SPDX-License-Identifier: Apache-2.0
// The current database and statement numbers that the short forms act on, and the search for
// a free database number.
#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"

using namespace odx;

// Keeps the two current numbers that calls without explicit numbers rely on, both held in the
// shared state. A setter checks its number against the configured maximum, stores it and returns
// 0; a refused number is recorded as an error and leaves the old one in place. The combined setter
// runs both single setters and undoes the first if the second refuses. Nothing here initialises
// the library, so until that has happened the maximum is 0 and no database number is accepted.
int32_t SQL_UseDB(int32_t database) try {
    TraceEnter("SQL_UseDB" + LabelDb(database));
    State& s = S();
    if (database < 1 || database > s.maxDatabase)
        return TraceLeave(RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_UseDB"));
    s.currentDatabase = database;
    TraceLine(LabelDb(database) + " is now IN USE");
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_UseDB");
}

int32_t SQL_UseStmt(int32_t statement) try {
    TraceEnter("SQL_UseStmt" + LabelStmt(statement));
    State& s = S();
    // Statement 0 is a valid number, unlike database 0, so the lower bound differs from SQL_UseDB.
    if (statement < 0 || statement > s.maxStatement)
        return TraceLeave(RecordError(-1, statement, -1, ODX_BAD_PARAMETER, "SQL_UseStmt"));
    s.currentStatement = statement;
    TraceLine(LabelStmt(statement) + " is now IN USE");
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_UseStmt");
}

int32_t SQL_UseDBStmt(int32_t database, int32_t statement) try {
    TraceEnter("SQL_UseDBStmt" + LabelDb(database) + "," + LabelStmt(statement));
    State& s = S();
    // Must be read before SQL_UseDB overwrites it.
    int32_t previous = s.currentDatabase;
    int32_t rc = SQL_UseDB(database);
    if (rc != 0) return TraceLeave(rc);
    rc = SQL_UseStmt(statement);
    if (rc != 0) {
        TraceLine("Resetting DB Number...");
        // With database 1 current and a statement maximum of 2, the call (2, 9) first switches to
        // database 2, then has statement 9 refused and returns to 1. The current statement was
        // never changed.
        s.currentDatabase = previous;
    }
    return TraceLeave(rc);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_UseDBStmt");
}

int32_t SQL_CurrentDB() try {
    TraceEnter("SQL_CurrentDB");
    return TraceLeave(S().currentDatabase);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_CurrentDB");
}

int32_t SQL_CurrentStmt() try {
    TraceEnter("SQL_CurrentStmt");
    return TraceLeave(S().currentStatement);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_CurrentStmt");
}

int32_t SQL_NewDatabaseNumber() try {
    TraceEnter("SQL_NewDatabaseNumber");
    const State& s = S();
    for (int32_t n = 1; n <= s.maxDatabase; ++n) {
        const Database* db = Db(n);
        // The number is only reported, not reserved: until a handle is stored in that slot, the
        // next call returns the same number.
        if (db && db->handle == SQL_NULL_HDBC) return TraceLeave(n);
    }
    return TraceLeave(-1);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_NewDatabaseNumber");
}

int32_t SQL_NewDBNumber() try { return SQL_NewDatabaseNumber(); } catch (...) {
    return odx::ExportFailed<int32_t>("SQL_NewDBNumber");
}
