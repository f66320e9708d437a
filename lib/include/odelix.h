// odelix: a small ODBC 3 wrapper. Databases, statements and columns are small numbers; every
// failure lands on the library's error stack; an optional trace log records each call.
//
// Conventions of this interface:
//  - SInt is int32_t, UInt uint32_t, Float double; booleans are -1 (true) and 0 (false).
//  - Texts are byte strings (std::string, zero bytes allowed), taken by value; returned texts
//    belong to the caller. Library and program are built together, with the same compiler.
//  - Exports use C linkage so that the dynamic symbol table holds exactly their names.
#ifndef ODELIX_H
#define ODELIX_H

#include <cstdint>
#include <string>

#define ODELIX_API extern "C" __attribute__((visibility("default")))

// Library error codes (recorded on the error stack).
inline constexpr int32_t ODX_BAD_PARAMETER = 999000030;
inline constexpr int32_t ODX_DB_NOT_OPEN = 999000031;
inline constexpr int32_t ODX_DB_NOT_CLOSED = 999000032;
inline constexpr int32_t ODX_STMT_NOT_OPEN = 999000034;
inline constexpr int32_t ODX_STMT_NOT_CLOSED = 999000035;
inline constexpr int32_t ODX_STMT_NOT_PREPARED = 999000036;
inline constexpr int32_t ODX_COL_NOT_BOUND = 999000038;
inline constexpr int32_t ODX_USER_CANCEL = 999000045;
inline constexpr int32_t ODX_TOO_MANY_ITEMS = 999000047;
inline constexpr int32_t ODX_CANT_BE_DONE = 999000048;
inline constexpr int32_t ODX_ADVISORY = 999000049;

// ===== Library frame: start-up, options, current numbers, environment =====
ODELIX_API int32_t SQL_Initialize(int32_t maxDatabase, int32_t maxStatement, int32_t maxColumn,
                                  int32_t reserved, int32_t odbcVersion, int32_t mustBeZero,
                                  int32_t spare, int32_t iconModule);
ODELIX_API int32_t SQL_Init();
ODELIX_API int32_t SQL_Shutdown();
ODELIX_API int32_t OdelixVersion();
ODELIX_API int32_t SQL_SetOptionSInt(int32_t option, int32_t value);
// (frame: further declarations go here)

// ===== Error stack, trace log, text and dialog helpers =====
// (diagnostics: declarations go here)

// ===== Connections =====
ODELIX_API int32_t SQL_OpenDatabase(int32_t database, std::string connect, int32_t& prompt);
ODELIX_API int32_t SQL_CloseDatabase(int32_t database);
// (connections: further declarations go here)

// ===== Statements =====
ODELIX_API int32_t SQL_Statement(int32_t database, int32_t statement, int32_t action,
                                 std::string sql);
ODELIX_API int32_t SQL_StatementMode(int32_t database, int32_t statement, int32_t attribute,
                                     uint32_t value);
// (statements: further declarations go here)

// ===== Result columns, binding, fetching =====
ODELIX_API int32_t SQL_FetchResult(int32_t database, int32_t statement, int32_t row);
ODELIX_API int32_t SQL_EndOfData(int32_t database, int32_t statement);
ODELIX_API std::string SQL_ResultColumnStr(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnSInt(int32_t database, int32_t statement, int32_t column);
ODELIX_API uint32_t SQL_ResultColumnUInt(int32_t database, int32_t statement, int32_t column);
ODELIX_API double SQL_ResultColumnFloat(int32_t database, int32_t statement, int32_t column);
ODELIX_API std::string SQL_ResultColumnText(int32_t database, int32_t statement, int32_t column);
// (results: further declarations go here)

// ===== Catalog and driver information =====
// (catalog: declarations go here)

#endif
