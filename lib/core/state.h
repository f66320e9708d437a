// SPDX-License-Identifier: Apache-2.0
// The library's one process-wide state: limits, option tables, numbered databases, statements
// and columns, the error stack and the trace state. Sized by SQL_Initialize; every access is
// bounds-checked through the accessors below (out of range reads as empty, writes are dropped).
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace odx {

struct Column {
    int32_t boundType = 0;  // SQL type the column is bound as; 0 = not bound
    std::string buffer;     // library-owned data buffer handed to SQLBindCol
    SQLLEN indicator = 0;   // length/indicator word handed to SQLBindCol
};

struct Statement {
    SQLHSTMT handle = SQL_NULL_HSTMT;  // null = closed
    int32_t lastFetch = -2;            // raw ODBC code of the last fetch; -2 after close
    std::string text;                  // "P " + sql after prepare, "I " + sql after exec direct
    bool executing = false;            // inside SQLExecute or SQLExecDirect (HandleMutex)
    std::array<int32_t, 15> modes{};   // statement attribute a (-2..12) at modes[a + 2]
    std::vector<Column> columns;       // 0..maxColumn
};

struct Database {
    SQLHDBC handle = SQL_NULL_HDBC;     // null = closed
    std::string finalConnect;           // completed connection string returned by the driver
    std::string dsnFile;                // data-source file picked in the dialog
    int32_t tableCount = 0;             // catalog: number of tables loaded (0 = not loaded)
    std::string tableBlock;             // catalog: the table block
    std::vector<Statement> statements;  // 0..maxStatement
};

// One error record: database, statement, column, function, number, SQLSTATE, native code,
// text, time - each kept as text, exactly as reported.
using ErrorRecord = std::array<std::string, 9>;

struct State {
    SQLHENV env = SQL_NULL_HENV;
    bool initialised = false;  // set by the first successful initialisation, never cleared
    int32_t iconModule = 0;    // default of option 50, from SQL_Initialize

    int32_t maxDatabase = 0;
    int32_t maxStatement = 0;
    int32_t maxColumn = 0;
    int32_t currentDatabase = 0;
    int32_t currentStatement = 0;

    std::array<int32_t, 100> intOptions{};       // 1..99
    std::array<std::string, 100> textOptions{};  // 1..99 (addressed from outside as -n)

    std::vector<Database> databases;  // 0..maxDatabase (slot 0 exists, no export accepts it)

    // Ignore lists, per database 0..maxDatabase and statement -1..maxStatement.
    std::vector<std::vector<std::string>> ignoreLists;

    // Thread table (one entry) and the per-thread data of thread 0.
    long threadId = 0;
    // Oldest record first. Kept as separate fields rather than one joined string, so a driver
    // message holding byte 1 or 2 cannot split a record.
    std::deque<ErrorRecord> errorStack;
    int32_t errorCount = 0;
    int32_t lastButton = -1;

    // Trace log.
    int32_t traceState = 0;  // 0 off, 1 on for one call, 2 on
    bool traceDetailed = false;
    int32_t traceDepth = 0;
    int traceFd = -1;
};

State& S();

// Held while a statement handle is allocated or freed, and by SQL_CancelStatement, the one
// export that another thread may call while a statement runs: it never meets a handle that is
// being freed.
std::mutex& HandleMutex();

// Marks the statement as executing for as long as it lives, so that SQL_CancelStatement may
// cancel it then, and only then: a driver's cancel of a statement whose rows are being
// fetched would free them under the fetching thread.
class Executing {
  public:
    explicit Executing(Statement& statement);
    ~Executing();
    Executing(const Executing&) = delete;
    Executing& operator=(const Executing&) = delete;

  private:
    Statement& statement_;
};

// Bounds-checked lookups: nullptr when the number is outside the table.
Database* Db(int32_t database);
Statement* Stmt(int32_t database, int32_t statement);
Column* Col(int32_t database, int32_t statement, int32_t column);

// A return code of success, with or without information.
inline bool Ok(int32_t rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}
// A database number within the table (1..), a statement number within it (0 the catalog's).
inline bool ValidDb(int32_t database) {
    return database >= 1 && database <= S().maxDatabase;
}
inline bool ValidStmt(int32_t statement) {
    return statement >= 0 && statement <= S().maxStatement;
}
// A database number whose connection is open.
inline bool HasHandle(int32_t database) {
    const Database* db = Db(database);
    return db && database >= 1 && db->handle != SQL_NULL_HDBC;
}

int32_t IntOption(int32_t n);              // 0 outside 1..99
const std::string& TextOption(int32_t n);  // empty outside 1..99

// Copies the default statement modes (options 70..84) into the statement's modes.
// SQL_ResetStatementMode and SQL_Initialize both go through here.
void CopyDefaultModes(Statement& statement);

// Automatic initialisation: SQL_Init when there is no environment handle.
// Returns 0 when the library is usable, else the failing code.
int32_t EnsureInit();

}  // namespace odx
