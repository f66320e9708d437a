// SPDX-License-Identifier: Apache-2.0
// Opening and closing numbered databases: connection handle first, then the driver connect,
// with the data-source-file dialog and the connection-string length check in between.
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"

namespace odx {
namespace {

// A database counts as open once its connection handle exists, thus already between
// SQL_OpenDatabase1 and the driver connect. SQL_OpenDatabase2 depends on this.
bool IsOpen(int32_t database) {
    Database* db = Db(database);
    return db && db->handle != SQL_NULL_HDBC;
}

// The cast to unsigned char matters: toupper is undefined for negative values, which bytes above
// 127 can be where char is signed.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Ignores case, so "sales.dsn" matches. The size test comes first because size() - 4 would wrap
// around for a shorter text.
bool EndsWithDsn(const std::string& text) {
    return text.size() >= 4 && Upper(text.substr(text.size() - 4)) == ".DSN";
}

// Tests existence only; a folder or an unreadable file passes as well.
bool FileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// Resolves a data-source-file connection text into "FILEDSN=<path>"; returns 0 or the error.
int32_t ResolveDsnFile(int32_t database, std::string& connect) {
    std::string path = connect;
    bool wildcard = path.find_first_of("*?") != std::string::npos;
    if (!wildcard && FileExists(path)) {
        // A bare name is anchored to the working directory: "a.dsn" in /home becomes
        // "/home/a.dsn". A name with a slash or colon stays as given, and so does a bare one if
        // getcwd fails.
        if (path.find_first_of(":/") == std::string::npos) {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
        }
    } else {
        // Splits a pattern or missing file into the dialog's starting folder and name:
        // "dsn/old*.dsn" gives "dsn/" and "old*.dsn". Without a slash the folder is empty.
        size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        int32_t flags = 0x2100C;
        int32_t chosen = SQL_SelectFile(TextOption(20), name, folder,
                                        "DSN (Data Source Name) files|*.DSN|", "", flags);
        // Anything but a confirmed choice ending in .DSN is treated as a cancel. The connection
        // text is still unchanged at this point.
        if (chosen != 1 || !EndsWithDsn(name)) {
            S().lastButton = 2;
            return RecordError(database, -1, -1, ODX_USER_CANCEL, "SQL_OpenDatabase2");
        }
        path = name;
        // Set only for a file picked in the dialog, not for one named directly by the caller. Db()
        // is not null here, as SQL_OpenDatabase2 has already validated the number.
        Db(database)->dsnFile = path;
    }
    TraceLine("DSN File Name: " + path);
    connect = "FILEDSN=" + path;
    return 0;
}

}  // namespace
}  // namespace odx

using namespace odx;

// Opens in three steps whose order is fixed: allocate the handle, set the cursor mode, connect.
// The cursor mode must be set before the connection is made, which is why the two open steps are
// separate exports.
int32_t SQL_OpenDatabase(int32_t database, std::string connect, int32_t& prompt) try {
    if (Tracing()) TraceEnter("SQL_OpenDatabase (see params below)");
    int32_t r = SQL_OpenDatabase1(database);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) return TraceLeave(r);
    TraceLine("Setting Cursor Mode");
    r = SQL_SetDatabaseAttribUInt(database, SQL_ATTR_ODBC_CURSORS,
                                  static_cast<uint32_t>(IntOption(69)));
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) {
        TraceLine("Unable to set Cursor Mode");
        return TraceLeave(r);
    }
    TraceLine("Cursor Mode Set");
    // A prompt mode of 4, for example, is refused before the driver is called and leaves the
    // handle allocated, so the test below has to close it. A failed connect has already closed it
    // inside this step.
    r = SQL_OpenDatabase2(database, std::move(connect), prompt);
    // A failed second step leaves the database closed, whichever check stopped it.
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO && Db(database)->handle != SQL_NULL_HDBC)
        SQL_CloseDatabase(database);
    return TraceLeave(r);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OpenDatabase");
}

ODELIX_API int32_t SQL_OpenDatabase1(int32_t database) try {
    EnterDb("SQL_OpenDatabase1", database);
    // Must come before the allocation, which needs the environment handle in S().env.
    int32_t init = EnsureInit();
    if (init != 0) return TraceLeave(init);
    if (!ValidDb(database))
        return TraceLeave(RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_OpenDatabase1"));
    // Option 11 decides what happens to a database already in use: set, it is closed and reopened;
    // clear, the call is refused. After closing, both the result code and the handle are checked,
    // so a handle still in use is never overwritten and leaked.
    if (IsOpen(database)) {
        int32_t closed = IntOption(11) ? SQL_CloseDatabase(database) : -1;
        if (IntOption(11) == 0 || IsOpen(database) ||
            (closed != SQL_SUCCESS && closed != SQL_SUCCESS_WITH_INFO))
            return TraceLeave(
                RecordError(database, -1, -1, ODX_DB_NOT_CLOSED, "SQL_OpenDatabase1"));
    }
    SQLHDBC handle = SQL_NULL_HDBC;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, S().env, &handle);
    if (Tracing() && S().traceDetailed)
        TraceLine("AllocHandle r" + std::to_string(rc) + ", " +
                  std::to_string(reinterpret_cast<uintptr_t>(handle)));
    // Stored only on success, so a failed allocation leaves the slot counting as closed.
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) Db(database)->handle = handle;
    return TraceLeave(OdbcResult(rc));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OpenDatabase1");
}

int32_t SQL_OpenDatabase2(int32_t database, std::string connect, int32_t& prompt) try {
    int32_t mode = prompt;
    if (Tracing()) {
        TraceEnter("SQL_OpenDatabase2" + LabelDb(database) +
                   ", [Input Connection String], Prompt Type " + std::to_string(mode));
        TraceLine("Input Connection String: \"" + connect + "\"");
    }
    // 0 to 3 are ODBC's driver completion modes, from no prompt (0) to prompt only for required
    // items (3).
    if (!ValidDb(database) || mode < 0 || mode > 3)
        return TraceLeave(RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_OpenDatabase"));
    if (!IsOpen(database))
        return TraceLeave(RecordError(database, -1, -1, ODX_DB_NOT_OPEN, "SQL_OpenDatabase"));
    Database& db = *Db(database);

    // Resolving the file may show a dialog, so it is skipped when prompting is off (mode 0). A
    // text that already holds "FILEDSN=" is left alone.
    if (mode != 0 && EndsWithDsn(connect) && connect.find("FILEDSN=") == std::string::npos) {
        int32_t r = ResolveDsnFile(database, connect);
        if (r != 0) {
            SQL_CloseDatabase(database);
            return TraceLeave(r);
        }
    }

    // The limit includes the terminating zero: with 255, a text of 254 bytes passes and one of 255
    // is reported. The report is only advisory, and the connect still goes ahead.
    const int32_t limit = IntOption(61);
    if (static_cast<int64_t>(connect.size()) + 1 > limit) {
        RecordError(database, -1, -1, ODX_ADVISORY, "SQL_OpenDatabase2");
        TraceLine("Connection String Too Long");
    }
    std::string out(static_cast<size_t>(limit) + 1, '\0');
    std::fill(out.begin(), out.end() - 1, ' ');
    SQLSMALLINT outLength = 0;
    // Lengths travel as 16-bit counts: option 61 may go up to 65535, the count not past 32767
    // (a larger value would wrap to a negative or zero length). A longer text goes whole, as a
    // zero-terminated one.
    const SQLSMALLINT outSize = static_cast<SQLSMALLINT>(std::min<int32_t>(limit + 1, 32767));
    const SQLSMALLINT inLength =
        connect.size() <= 32767 ? static_cast<SQLSMALLINT>(connect.size()) : SQL_NTS;
    // No window handle goes to the driver manager: on this platform it would take any non-null
    // value for its own prompt-window structure.
    SQLRETURN rc = SQLDriverConnect(db.handle, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()),
                                    inLength, reinterpret_cast<SQLCHAR*>(out.data()), outSize,
                                    &outLength, static_cast<SQLUSMALLINT>(mode));
    TraceDetail("DriverConnect", rc);
    // Must run before the close below, because freeing the handle discards its diagnostics.
    int32_t result = CollectDiag(database, -1, -1, rc);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        SQL_CloseDatabase(database);
        return TraceLeave(result);
    }
    // The driver reports the full length even if the text was cut. With an outSize of 256 and 300
    // reported, 255 characters are kept; a negative length gives an empty text.
    db.finalConnect = out.substr(0, std::clamp<int32_t>(outLength, 0, outSize - 1));

    TraceLine("Checking FetchScroll...");
    // Can only be asked once connected. Option 7 is shared by all databases, so one driver without
    // SQLFetchScroll turns it off for the others too, and a later open of a capable one does not
    // turn it back on.
    if (!SQL_FunctionAvailable(database, SQL_API_SQLFETCHSCROLL)) {
        RecordError(database, -1, -1, ODX_ADVISORY, "OpenDatabase2");
        TraceLine("Can't FetchScroll");
        if (IntOption(7)) TraceLine("FetchScroll is now OFF.");
        S().intOptions[7] = 0;
    } else {
        TraceLine("FetchScroll OK");
        if (!IntOption(7)) TraceLine("FetchScroll is ALREADY OFF");
    }
    TraceLine(LabelDb(database) + " is now OPEN");
    TraceLine("Final Connection String \"" + db.finalConnect + "\"");
    // Returns the connect's own result, so a missing SQLFetchScroll does not make the open fail.
    return TraceLeave(result);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OpenDatabase2");
}

// Tears down in dependency order: statements, pending transaction, connection, handle. The slot is
// cleared only once the handle is really freed.
ODELIX_API int32_t SQL_CloseDatabase(int32_t database) try {
    EnterDb("SQL_CloseDatabase", database);
    // -1 closes every open database by calling this function for each. Individual failures do not
    // stop the loop or change the 0 returned.
    if (database == -1) {
        TraceLine("Closing ALL Databases");
        for (int32_t n = 1; n <= S().maxDatabase; ++n) {
            if (!IsOpen(n)) continue;
            SQL_CloseStatement(n, -1);
            SQL_CloseDatabase(n);
        }
        TraceLine("ALL databases are now closed");
        return TraceLeave(0);
    }
    if (!ValidDb(database))
        return TraceLeave(RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_CloseDatabase"));
    if (!IsOpen(database))
        return TraceLeave(RecordError(database, -1, -1, ODX_DB_NOT_OPEN, "SQL_CloseDatabase"));
    Database& db = *Db(database);
    TraceLine("Close open STATEMENTS associated with" + LabelDb(database));
    SQL_CloseStatement(database, -1);
    // A transaction left open would make the disconnect fail and keep the database open for
    // good on some drivers; what was never committed is rolled back, as on a lost connection.
    SQLULEN autocommit = SQL_AUTOCOMMIT_ON;
    // The variable starts as "on", so a driver that cannot report its mode gets no rollback.
    if (SQL_SUCCEEDED(SQLGetConnectAttr(db.handle, SQL_ATTR_AUTOCOMMIT, &autocommit, 0, nullptr)) &&
        autocommit == SQL_AUTOCOMMIT_OFF)
        TraceDetail("EndTran", SQLEndTran(SQL_HANDLE_DBC, db.handle, SQL_ROLLBACK));
    // The disconnect's result is only traced. If it fails, freeing the still connected handle
    // fails in turn, and that result decides the outcome.
    TraceDetail("Disconnect", SQLDisconnect(db.handle));
    SQLRETURN rc = SQLFreeHandle(SQL_HANDLE_DBC, db.handle);
    TraceDetail("FreeHandle", rc);
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        db.handle = SQL_NULL_HDBC;
        db.finalConnect.clear();
        db.dsnFile.clear();
        db.tableCount = 0;
        db.tableBlock.clear();
        TraceLine(LabelDb(database) + " is now CLOSED");
        return TraceLeave(OdbcResult(rc));
    }
    // The handle is kept, so its diagnostics can be collected here and the close can be tried
    // again.
    if (rc == SQL_ERROR) {
        TraceLine(LabelDb(database) + " is NOT closed");
        return TraceLeave(CollectDiag(database, -1, -1, rc));
    }
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_CloseDatabase");
}

// Answers -1 for open and 0 for closed. An invalid number also gives 0, but records an error.
ODELIX_API int32_t SQL_DatabaseIsOpen(int32_t database) try {
    EnterDb("SQL_DatabaseIsOpen", database);
    if (!ValidDb(database)) {
        RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_DatabaseIsOpen");
        return TraceLeave(0);
    }
    if (IsOpen(database)) {
        TraceLine(LabelDb(database) + " is currently OPEN");
        return TraceLeave(-1);
    }
    TraceLine(LabelDb(database) + " is currently CLOSED");
    return TraceLeave(0);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_DatabaseIsOpen");
}

// Short forms on the current database.
int32_t SQL_OpenDB(std::string connect) try {
    // Option 68 supplies the prompt mode; a local variable is needed because the parameter is a
    // non-const reference.
    int32_t prompt = IntOption(68);
    return SQL_OpenDatabase(S().currentDatabase, std::move(connect), prompt);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OpenDB");
}
ODELIX_API int32_t SQL_CloseDB() try {
    return SQL_CloseDatabase(S().currentDatabase);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_CloseDB");
}
ODELIX_API int32_t SQL_DBIsOpen() try {
    return SQL_DatabaseIsOpen(S().currentDatabase);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_DBIsOpen");
}
