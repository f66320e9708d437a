// SPDX-License-Identifier: Apache-2.0
// odelix: a small ODBC 3 wrapper. Databases, statements and columns are small numbers; every
// failure lands on the library's error stack; an optional trace log records each call.
//
// Conventions of this interface (C99 and C++):
//  - SInt is int32_t, UInt uint32_t, Float double; booleans are -1 (true) and 0 (false).
//  - Texts are counted byte strings (zero bytes allowed): a text argument is a pointer and a
//    length, and a returned text is a new zero-terminated buffer whose length (without the
//    terminator) goes to *length when length is not null. The caller frees it with
//    SQL_FreeText. Out of memory, a text export returns a null pointer and length 0.
//  - Exports use C linkage so that the dynamic symbol table holds exactly their names, and C
//    programs and foreign-function interfaces (Python's ctypes) can call them.
//  - C++ callers also get the same exports with std::string arguments and results, and
//    references for the pointers: inline wrappers at the end of this header.
#ifndef ODELIX_H
#define ODELIX_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ODELIX_API extern "C" __attribute__((visibility("default")))
#else
#define ODELIX_API __attribute__((visibility("default")))
#endif

// Library error codes (recorded on the error stack).
#ifdef __cplusplus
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
#else
#define ODX_BAD_PARAMETER 999000030
#define ODX_DB_NOT_OPEN 999000031
#define ODX_DB_NOT_CLOSED 999000032
#define ODX_STMT_NOT_OPEN 999000034
#define ODX_STMT_NOT_CLOSED 999000035
#define ODX_STMT_NOT_PREPARED 999000036
#define ODX_COL_NOT_BOUND 999000038
#define ODX_USER_CANCEL 999000045
#define ODX_TOO_MANY_ITEMS 999000047
#define ODX_CANT_BE_DONE 999000048
#define ODX_ADVISORY 999000049
#endif

// Option numbers of SQL_SetOptionSInt / SQL_OptionSInt that programs name, and the actions of
// SQL_Statement.
#ifdef __cplusplus
inline constexpr int32_t ODX_OPT_CHAR_BUFFER = 33;           // automatic buffer of SQL_CHAR columns
inline constexpr int32_t ODX_OPT_VARCHAR_BUFFER = 34;        // of SQL_VARCHAR columns
inline constexpr int32_t ODX_OPT_LONGVARCHAR_BUFFER = 35;    // of SQL_LONGVARCHAR columns
inline constexpr int32_t ODX_OPT_BINARY_BUFFER = 36;         // of SQL_BINARY columns
inline constexpr int32_t ODX_OPT_VARBINARY_BUFFER = 37;      // of SQL_VARBINARY columns
inline constexpr int32_t ODX_OPT_LONGVARBINARY_BUFFER = 38;  // of SQL_LONGVARBINARY columns
inline constexpr int32_t ODX_OPT_OTHER_BUFFER = 39;          // of columns of any other type
inline constexpr int32_t ODX_OPT_LONG_COLUMN_CHUNK = 40;     // SQL_LongResultColumn's chunk
inline constexpr int32_t ODX_OPT_DISPLAY_TEXT_LIMIT = 60;    // longest display text
inline constexpr int32_t ODX_PREPARE = 1;
inline constexpr int32_t ODX_EXECUTE_PREPARED = 2;
inline constexpr int32_t ODX_EXECUTE_DIRECT = 3;
#else
#define ODX_OPT_CHAR_BUFFER 33
#define ODX_OPT_VARCHAR_BUFFER 34
#define ODX_OPT_LONGVARCHAR_BUFFER 35
#define ODX_OPT_BINARY_BUFFER 36
#define ODX_OPT_VARBINARY_BUFFER 37
#define ODX_OPT_LONGVARBINARY_BUFFER 38
#define ODX_OPT_OTHER_BUFFER 39
#define ODX_OPT_LONG_COLUMN_CHUNK 40
#define ODX_OPT_DISPLAY_TEXT_LIMIT 60
#define ODX_PREPARE 1
#define ODX_EXECUTE_PREPARED 2
#define ODX_EXECUTE_DIRECT 3
#endif

// Frees a text that an export returned; null is ignored.
ODELIX_API void SQL_FreeText(char* text);

// ===== Library frame: start-up, options, current numbers, environment =====
ODELIX_API int32_t SQL_Initialize(int32_t maxDatabase, int32_t maxStatement, int32_t maxColumn,
                                  int32_t reserved, int32_t odbcVersion, int32_t mustBeZero,
                                  int32_t spare, int32_t iconModule);
ODELIX_API int32_t SQL_Init(void);
ODELIX_API int32_t SQL_Shutdown(void);
ODELIX_API int32_t OdelixVersion(void);
ODELIX_API int32_t SQL_SetOptionSInt(int32_t option, int32_t value);
ODELIX_API int32_t SQL_SetOptionStr(int32_t option, const char* text, size_t textLength);
ODELIX_API int32_t SQL_OptionSInt(int32_t option);
ODELIX_API char* SQL_OptionStr(int32_t option, size_t* length);
ODELIX_API int32_t SQL_OptionResetAll(void);
ODELIX_API int32_t SQL_UseDB(int32_t database);
ODELIX_API int32_t SQL_UseStmt(int32_t statement);
ODELIX_API int32_t SQL_UseDBStmt(int32_t database, int32_t statement);
ODELIX_API int32_t SQL_CurrentDB(void);
ODELIX_API int32_t SQL_CurrentStmt(void);
ODELIX_API int32_t SQL_NewDatabaseNumber(void);
ODELIX_API int32_t SQL_NewDBNumber(void);
ODELIX_API int32_t SQL_EnvironAttribSInt(int32_t attribute);
ODELIX_API int32_t SQL_SetEnvironAttribSInt(int32_t attribute, int32_t value);

// ===== Error stack, trace log, text and dialog helpers =====
ODELIX_API int32_t SQL_ErrorSimulate(int32_t database, int32_t statement, int32_t column,
                                     const char* functionName, size_t functionNameLength,
                                     int32_t errorNumber, const char* sqlState,
                                     size_t sqlStateLength, int32_t nativeCode, const char* text,
                                     size_t textLength);
ODELIX_API int32_t SQL_ErrorCount(void);
ODELIX_API int32_t SQL_Error(void);
ODELIX_API char* SQL_ErrorStr(int32_t index, int32_t field, size_t* length);
ODELIX_API int32_t SQL_ErrorDatabaseNumber(void);
ODELIX_API int32_t SQL_ErrorStatementNumber(void);
ODELIX_API int32_t SQL_ErrorColumnNumber(void);
ODELIX_API int32_t SQL_ErrorNumber(void);
ODELIX_API int32_t SQL_ErrorNativeCode(void);
ODELIX_API char* SQL_ErrorFuncName(size_t* length);
ODELIX_API char* SQL_State(size_t* length);
ODELIX_API char* SQL_ErrorText(size_t* length);
ODELIX_API char* SQL_ErrorTime(size_t* length);
ODELIX_API int32_t SQL_ErrorFunction(void);
ODELIX_API int32_t SQL_ErrorClearOne(void);
ODELIX_API int32_t SQL_ErrorClearAll(void);
ODELIX_API char* SQL_ErrorQuickOne(size_t* length);
ODELIX_API char* SQL_ErrorQuickAll(size_t* length);
ODELIX_API char* SQL_ErrorIgnore(int32_t database, int32_t statement, const char* states,
                                 size_t statesLength, size_t* length);
ODELIX_API int32_t SQL_Okay(int32_t code);

ODELIX_API int32_t SQL_Trace(int32_t mode);
ODELIX_API int32_t SQL_TraceStr(const char* text, size_t textLength);
ODELIX_API int32_t SQL_TraceSInt(int32_t value);

ODELIX_API char* SQL_Text(const char* text, size_t textLength, size_t* length);
ODELIX_API char* SQL_Binary(const char* text, size_t textLength, size_t* length);
ODELIX_API char* SQL_TextDateTime(const char* buffer, size_t bufferLength, int32_t first,
                                  int32_t last, size_t* length);
ODELIX_API char* SQL_TextDate(const char* buffer, size_t bufferLength, size_t* length);
ODELIX_API char* SQL_TextTime(const char* buffer, size_t bufferLength, size_t* length);
ODELIX_API char* SQL_IString(const char* text, size_t textLength, size_t* length);

// Message box and file dialog. The library has no window system of its own: the program
// registers these C callbacks (null restores the built-in answers). Without a message-box
// handler the text goes to the trace log and stderr and the style's default button is the
// answer; without a file handler the dialog counts as cancelled. Register nulls again before
// the window system goes away, since an unload warning may still show a box.
//  - msgBox(caption, text, style, owner) returns the button pressed (1 OK, 2 Cancel, 3 Abort,
//    4 Retry, 5 Ignore, 6 Yes, 7 No); style buttons in the low bits as 0 OK .. 5 Retry/Cancel.
//  - selectFile(title, folder, filter, defaultExtension, fileName, fileNameSize, flags, owner)
//    returns 1 with the chosen full path in fileName (zero-terminated) or 2 when cancelled;
//    filter holds description|pattern pairs separated by "|"; flags may be changed.
typedef int32_t (*OdelixMsgBoxFn)(const char* caption, const char* text, int32_t style,
                                  int32_t owner);
typedef int32_t (*OdelixSelectFileFn)(const char* title, const char* folder, const char* filter,
                                      const char* defaultExtension, char* fileName,
                                      int32_t fileNameSize, int32_t* flags, int32_t owner);
ODELIX_API void SQL_SetDialogHandlers(OdelixMsgBoxFn msgBox, OdelixSelectFileFn selectFile);
// fileName: the name the dialog starts with; the chosen one comes back in *chosen.
ODELIX_API int32_t SQL_SelectFile(const char* title, size_t titleLength, const char* fileName,
                                  size_t fileNameLength, const char* folder, size_t folderLength,
                                  const char* filter, size_t filterLength,
                                  const char* defaultExtension, size_t defaultExtensionLength,
                                  int32_t* flags, char** chosen, size_t* chosenLength);
ODELIX_API int32_t SQL_MsgBox(const char* text, size_t textLength, int32_t style);
ODELIX_API int32_t SQL_MsgBoxButton(void);
ODELIX_API int32_t SQL_hParentWindow(void);

// ===== Connections =====
// prompt: ODBC driver-completion mode 0..3, only read.
ODELIX_API int32_t SQL_OpenDatabase(int32_t database, const char* connect, size_t connectLength,
                                    int32_t* prompt);
ODELIX_API int32_t SQL_OpenDatabase1(int32_t database);
ODELIX_API int32_t SQL_OpenDatabase2(int32_t database, const char* connect, size_t connectLength,
                                     int32_t* prompt);
ODELIX_API int32_t SQL_CloseDatabase(int32_t database);  // -1 closes all
ODELIX_API int32_t SQL_DatabaseIsOpen(int32_t database);
ODELIX_API char* SQL_DatabaseAttribStr(int32_t database, int32_t attribute, size_t* length);
ODELIX_API uint32_t SQL_DatabaseAttribUInt(int32_t database, int32_t attribute);
// Accepts SQL_ATTR_AUTOCOMMIT (102), SQL_ATTR_TRACE (104) and SQL_ATTR_ODBC_CURSORS (110).
ODELIX_API int32_t SQL_SetDatabaseAttribUInt(int32_t database, int32_t attribute, uint32_t value);
ODELIX_API int32_t SQL_FunctionAvailable(int32_t database, int32_t function);
// completionType: 0 commits, 1 rolls back (with autocommit off).
ODELIX_API int32_t SQL_EndTransaction(int32_t database, int32_t completionType);
ODELIX_API int32_t SQL_OpenDB(const char* connect, size_t connectLength);
ODELIX_API int32_t SQL_CloseDB(void);
ODELIX_API int32_t SQL_DBIsOpen(void);
ODELIX_API char* SQL_DBAttribStr(int32_t attribute, size_t* length);
ODELIX_API uint32_t SQL_DBAttribUInt(int32_t attribute);
ODELIX_API int32_t SQL_SetDBAttribUInt(int32_t attribute, uint32_t value);
ODELIX_API int32_t SQL_FuncAvail(int32_t function);
ODELIX_API int32_t SQL_EndTran(int32_t completionType);

// ===== Statements =====
// action: 1 prepare, 2 execute the prepared statement, 3 execute immediately.
ODELIX_API int32_t SQL_Statement(int32_t database, int32_t statement, int32_t action,
                                 const char* sql, size_t sqlLength);
ODELIX_API int32_t SQL_OpenStatement(int32_t database, int32_t statement);
ODELIX_API int32_t SQL_CloseStatement(int32_t database, int32_t statement);  // -1 closes all
ODELIX_API int32_t SQL_StatementIsOpen(int32_t database, int32_t statement);
ODELIX_API int32_t SQL_NewStatementNumber(int32_t database);
// Statement modes (attributes -2..12) are applied when the statement next opens.
ODELIX_API int32_t SQL_StatementMode(int32_t database, int32_t statement, int32_t attribute,
                                     uint32_t value);
ODELIX_API int32_t SQL_ResetStatementMode(int32_t database, int32_t statement);
ODELIX_API uint32_t SQL_StatementAttrib(int32_t database, int32_t statement, int32_t attribute);
ODELIX_API int32_t SQL_SetStatementAttrib(int32_t database, int32_t statement, int32_t attribute,
                                          uint32_t value);
ODELIX_API char* SQL_StatementNativeSyntax(int32_t database, const char* sql, size_t sqlLength,
                                           size_t* length);
ODELIX_API char* SQL_StatementInfoStr(int32_t database, int32_t statement, int32_t info,
                                      size_t* length);
ODELIX_API char* SQL_StmtNativeSyntax(const char* sql, size_t sqlLength, size_t* length);
ODELIX_API int32_t SQL_Stmt(int32_t action, const char* sql, size_t sqlLength);
ODELIX_API int32_t SQL_OpenStmt(void);
ODELIX_API int32_t SQL_CloseStmt(void);
ODELIX_API int32_t SQL_StmtIsOpen(void);
ODELIX_API int32_t SQL_NewStmtNumber(void);
ODELIX_API uint32_t SQL_StmtAttrib(int32_t attribute);
ODELIX_API int32_t SQL_SetStmtAttrib(int32_t attribute, uint32_t value);
ODELIX_API char* SQL_StmtInfoStr(int32_t info, size_t* length);
ODELIX_API int32_t SQL_StmtMode(int32_t attribute, uint32_t value);
ODELIX_API int32_t SQL_ResetStmtMode(void);

// Parameters of a prepared statement (action 1), sent by the next execute (action 2). Each
// parameter 1.. is bound column-wise to the caller's array: `element` bytes a value in
// `buffer`, each value's byte length (or -1, SQL_NULL_DATA) in `lengths` (null for
// fixed-size types); cType and sqlType are ODBC's SQL_C_* and SQL_* type codes, columnSize the
// longest text. SQL_ParameterSets sets how many values of each array one execute sends (1
// until it is called) and where the driver reports each set's outcome (SQL_PARAM_*, may be
// null). The arrays must stay in place until that execute; preparing again forgets them.
ODELIX_API int32_t SQL_BindParameter(int32_t database, int32_t statement, int32_t parameter,
                                     int32_t cType, int32_t sqlType, uint32_t columnSize,
                                     void* buffer, int64_t element, int64_t* lengths);
ODELIX_API int32_t SQL_ParameterSets(int32_t database, int32_t statement, uint32_t sets,
                                     uint16_t* statuses);
ODELIX_API int32_t SQL_BindParam(int32_t parameter, int32_t cType, int32_t sqlType,
                                 uint32_t columnSize, void* buffer, int64_t element,
                                 int64_t* lengths);
ODELIX_API int32_t SQL_ParamSets(uint32_t sets, uint16_t* statuses);

// ===== Result columns, binding, fetching =====
ODELIX_API int32_t SQL_AutoBindColumn(int32_t database, int32_t statement, int32_t column);
// The indicator is the driver's 64-bit length/indicator word.
ODELIX_API int32_t SQL_ManualBindColumn(int32_t database, int32_t statement, int32_t column,
                                        int32_t sqlType, void* buffer, int32_t bufferLength,
                                        int64_t* indicator);
ODELIX_API int32_t SQL_UnbindColumn(int32_t database, int32_t statement, int32_t column);
// row: 0 next, -1 first, -2 prior, -3 last, n > 0 absolute, -4 plain forward fetch.
ODELIX_API int32_t SQL_FetchResult(int32_t database, int32_t statement, int32_t row);
ODELIX_API int32_t SQL_EndOfData(int32_t database, int32_t statement);
ODELIX_API char* SQL_ResultColumnStr(int32_t database, int32_t statement, int32_t column,
                                     size_t* length);
ODELIX_API int32_t SQL_ResultColumnSInt(int32_t database, int32_t statement, int32_t column);
ODELIX_API uint32_t SQL_ResultColumnUInt(int32_t database, int32_t statement, int32_t column);
ODELIX_API double SQL_ResultColumnFloat(int32_t database, int32_t statement, int32_t column);
ODELIX_API char* SQL_ResultColumnBInt(int32_t database, int32_t statement, int32_t column,
                                      size_t* length);
// column -1: every column in one line, laid out by text option 9.
ODELIX_API char* SQL_ResultColumnText(int32_t database, int32_t statement, int32_t column,
                                      size_t* length);
ODELIX_API char* SQL_LongResultColumn(int32_t database, int32_t statement, int32_t column,
                                      size_t* length);
ODELIX_API int32_t SQL_ResultColumnInd(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnNull(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnMore(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnType(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnSize(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnLen(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnCount(int32_t database, int32_t statement);
ODELIX_API int32_t SQL_ResultRowCount(int32_t database, int32_t statement);
ODELIX_API char* SQL_ResultColumnInfoStr(int32_t database, int32_t statement, int32_t column,
                                         int32_t field, size_t* length);
ODELIX_API int32_t SQL_ResultColumnInfoSInt(int32_t database, int32_t statement, int32_t column,
                                            int32_t field);
ODELIX_API int32_t SQL_ResultColumnNumber(int32_t database, int32_t statement, const char* name,
                                          size_t nameLength);
ODELIX_API char* SQL_LimitTextLength(const char* text, size_t textLength, size_t* length);
ODELIX_API int32_t SQL_ResColCount(void);
ODELIX_API int32_t SQL_ResRowCount(void);
ODELIX_API char* SQL_ResColInfoStr(int32_t column, int32_t field, size_t* length);
ODELIX_API int32_t SQL_ResColInfoSInt(int32_t column, int32_t field);
ODELIX_API int32_t SQL_ResColNumber(const char* name, size_t nameLength);
ODELIX_API int32_t SQL_ManualBindCol(int32_t column, int32_t sqlType, void* buffer,
                                     int32_t bufferLength, int64_t* indicator);
ODELIX_API int32_t SQL_AutoBindCol(int32_t column);
ODELIX_API int32_t SQL_UnbindCol(int32_t column);
ODELIX_API int32_t SQL_Fetch(int32_t row);
ODELIX_API int32_t SQL_Eod(void);
ODELIX_API char* SQL_ResColStr(int32_t column, size_t* length);
ODELIX_API int32_t SQL_ResColSInt(int32_t column);
ODELIX_API uint32_t SQL_ResColUInt(int32_t column);
ODELIX_API char* SQL_ResColBInt(int32_t column, size_t* length);
ODELIX_API double SQL_ResColFloat(int32_t column);
ODELIX_API char* SQL_ResColText(int32_t column, size_t* length);
ODELIX_API int32_t SQL_ResColInd(int32_t column);
ODELIX_API int32_t SQL_ResColNull(int32_t column);
ODELIX_API int32_t SQL_ResColMore(int32_t column);
ODELIX_API int32_t SQL_ResColType(int32_t column);
ODELIX_API int32_t SQL_ResColSize(int32_t column);
ODELIX_API int32_t SQL_ResColLen(int32_t column);
ODELIX_API char* SQL_LongResCol(int32_t column, size_t* length);

// ===== Catalog and driver information =====
// Info types -1 final connection string, -2 table count, -3 DSN file name, -4 block length.
ODELIX_API char* SQL_DatabaseInfoStr(int32_t database, int32_t infoType, size_t* length);
ODELIX_API uint32_t SQL_DatabaseInfoUInt(int32_t database, int32_t infoType);
ODELIX_API int32_t SQL_GetTableInfo(int32_t database);
ODELIX_API int32_t SQL_TableCount(int32_t database);
// info 1..20 slots (1 column count), 21..25 TABLE_CAT, TABLE_SCHEM, TABLE_NAME, TABLE_TYPE,
// REMARKS.
ODELIX_API char* SQL_TableInfoStr(int32_t database, int32_t table, int32_t info, size_t* length);
ODELIX_API int32_t SQL_TableInfoSInt(int32_t database, int32_t table, int32_t info);
ODELIX_API int32_t SQL_TableNumber(int32_t database, const char* name, size_t nameLength,
                                   const char* type, size_t typeLength);
ODELIX_API int32_t SQL_GetTableColumns(int32_t database, int32_t table);
ODELIX_API int32_t SQL_TableColumnCount(int32_t database, int32_t table);
// info 103..120: the SQLColumns fields (106 COLUMN_NAME, 107 DATA_TYPE).
ODELIX_API char* SQL_TableColumnInfoStr(int32_t database, int32_t table, int32_t column,
                                        int32_t info, size_t* length);
ODELIX_API int32_t SQL_TableColumnInfoSInt(int32_t database, int32_t table, int32_t column,
                                           int32_t info);
ODELIX_API int32_t SQL_TableColumnNumber(int32_t database, int32_t table, const char* name,
                                         size_t nameLength);
ODELIX_API char* SQL_DBInfoStr(int32_t infoType, size_t* length);
ODELIX_API uint32_t SQL_DBInfoUInt(int32_t infoType);
ODELIX_API int32_t SQL_TblCount(void);
ODELIX_API int32_t SQL_GetTblInfo(void);
ODELIX_API char* SQL_TblInfoStr(int32_t table, int32_t info, size_t* length);
ODELIX_API int32_t SQL_TblInfoSInt(int32_t table, int32_t info);
ODELIX_API int32_t SQL_TblNumber(const char* name, size_t nameLength, const char* type,
                                 size_t typeLength);
ODELIX_API int32_t SQL_GetTblCols(int32_t table);
ODELIX_API int32_t SQL_TblColNumber(int32_t table, const char* name, size_t nameLength);
ODELIX_API char* SQL_TblColInfoStr(int32_t table, int32_t column, int32_t info, size_t* length);
ODELIX_API int32_t SQL_TblColInfoSInt(int32_t table, int32_t column, int32_t info);
ODELIX_API int32_t SQL_TblColCount(int32_t table);

#ifdef __cplusplus
#include <string>

#ifdef ODELIX_INTERNAL
// Inside the library: the implementations the C exports call.
int32_t SQL_SetOptionStr(int32_t option, std::string text);
std::string SQL_OptionStr(int32_t option);
int32_t SQL_ErrorSimulate(int32_t database, int32_t statement, int32_t column,
                          std::string functionName, int32_t errorNumber, std::string sqlState,
                          int32_t nativeCode, std::string text);
std::string SQL_ErrorStr(int32_t index, int32_t field);
std::string SQL_ErrorFuncName();
std::string SQL_State();
std::string SQL_ErrorText();
std::string SQL_ErrorTime();
std::string SQL_ErrorQuickOne();
std::string SQL_ErrorQuickAll();
std::string SQL_ErrorIgnore(int32_t database, int32_t statement, std::string states);
int32_t SQL_TraceStr(std::string text);
std::string SQL_Text(std::string text);
std::string SQL_Binary(std::string text);
std::string SQL_TextDateTime(std::string buffer, int32_t first, int32_t last);
std::string SQL_TextDate(std::string buffer);
std::string SQL_TextTime(std::string buffer);
std::string SQL_IString(std::string text);
int32_t SQL_SelectFile(std::string title, std::string& fileName, std::string folder,
                       std::string filter, std::string defaultExtension, int32_t& flags);
int32_t SQL_MsgBox(std::string text, int32_t style);
int32_t SQL_OpenDatabase(int32_t database, std::string connect, int32_t& prompt);
int32_t SQL_OpenDatabase2(int32_t database, std::string connect, int32_t& prompt);
std::string SQL_DatabaseAttribStr(int32_t database, int32_t attribute);
int32_t SQL_OpenDB(std::string connect);
std::string SQL_DBAttribStr(int32_t attribute);
int32_t SQL_Statement(int32_t database, int32_t statement, int32_t action, std::string sql);
std::string SQL_StatementNativeSyntax(int32_t database, std::string sql);
std::string SQL_StatementInfoStr(int32_t database, int32_t statement, int32_t info);
std::string SQL_StmtNativeSyntax(std::string sql);
int32_t SQL_Stmt(int32_t action, std::string sql);
std::string SQL_StmtInfoStr(int32_t info);
int32_t SQL_ManualBindColumn(int32_t database, int32_t statement, int32_t column, int32_t sqlType,
                             void* buffer, int32_t bufferLength, int64_t& indicator);
std::string SQL_ResultColumnStr(int32_t database, int32_t statement, int32_t column);
std::string SQL_ResultColumnBInt(int32_t database, int32_t statement, int32_t column);
std::string SQL_ResultColumnText(int32_t database, int32_t statement, int32_t column);
std::string SQL_LongResultColumn(int32_t database, int32_t statement, int32_t column);
std::string SQL_ResultColumnInfoStr(int32_t database, int32_t statement, int32_t column,
                                    int32_t field);
int32_t SQL_ResultColumnNumber(int32_t database, int32_t statement, std::string name);
std::string SQL_LimitTextLength(std::string text);
std::string SQL_ResColInfoStr(int32_t column, int32_t field);
int32_t SQL_ResColNumber(std::string name);
int32_t SQL_ManualBindCol(int32_t column, int32_t sqlType, void* buffer, int32_t bufferLength,
                          int64_t& indicator);
std::string SQL_ResColStr(int32_t column);
std::string SQL_ResColBInt(int32_t column);
std::string SQL_ResColText(int32_t column);
std::string SQL_LongResCol(int32_t column);
std::string SQL_DatabaseInfoStr(int32_t database, int32_t infoType);
std::string SQL_TableInfoStr(int32_t database, int32_t table, int32_t info);
int32_t SQL_TableNumber(int32_t database, std::string name, std::string type);
std::string SQL_TableColumnInfoStr(int32_t database, int32_t table, int32_t column, int32_t info);
int32_t SQL_TableColumnNumber(int32_t database, int32_t table, std::string name);
std::string SQL_DBInfoStr(int32_t infoType);
std::string SQL_TblInfoStr(int32_t table, int32_t info);
int32_t SQL_TblNumber(std::string name, std::string type);
int32_t SQL_TblColNumber(int32_t table, std::string name);
std::string SQL_TblColInfoStr(int32_t table, int32_t column, int32_t info);
#else
namespace odelix_detail {
// A returned text as a std::string, the library's buffer freed.
inline std::string Take(char* text, size_t length) {
    if (!text) return std::string();
    std::string taken(text, length);
    SQL_FreeText(text);
    return taken;
}
}  // namespace odelix_detail

// The C++ forms: texts by value as std::string, returned texts owned by the caller.
inline int32_t SQL_SetOptionStr(int32_t option, std::string text) {
    return SQL_SetOptionStr(option, text.data(), text.size());
}
inline std::string SQL_OptionStr(int32_t option) {
    size_t returnedLength = 0;
    char* returned = SQL_OptionStr(option, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_ErrorSimulate(int32_t database, int32_t statement, int32_t column,
                                 std::string functionName, int32_t errorNumber,
                                 std::string sqlState, int32_t nativeCode, std::string text) {
    return SQL_ErrorSimulate(database, statement, column, functionName.data(), functionName.size(),
                             errorNumber, sqlState.data(), sqlState.size(), nativeCode, text.data(),
                             text.size());
}
inline std::string SQL_ErrorStr(int32_t index, int32_t field) {
    size_t returnedLength = 0;
    char* returned = SQL_ErrorStr(index, field, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ErrorFuncName() {
    size_t returnedLength = 0;
    char* returned = SQL_ErrorFuncName(&returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_State() {
    size_t returnedLength = 0;
    char* returned = SQL_State(&returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ErrorText() {
    size_t returnedLength = 0;
    char* returned = SQL_ErrorText(&returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ErrorTime() {
    size_t returnedLength = 0;
    char* returned = SQL_ErrorTime(&returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ErrorQuickOne() {
    size_t returnedLength = 0;
    char* returned = SQL_ErrorQuickOne(&returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ErrorQuickAll() {
    size_t returnedLength = 0;
    char* returned = SQL_ErrorQuickAll(&returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ErrorIgnore(int32_t database, int32_t statement, std::string states) {
    size_t returnedLength = 0;
    char* returned =
        SQL_ErrorIgnore(database, statement, states.data(), states.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_TraceStr(std::string text) {
    return SQL_TraceStr(text.data(), text.size());
}
inline std::string SQL_Text(std::string text) {
    size_t returnedLength = 0;
    char* returned = SQL_Text(text.data(), text.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_Binary(std::string text) {
    size_t returnedLength = 0;
    char* returned = SQL_Binary(text.data(), text.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_TextDateTime(std::string buffer, int32_t first, int32_t last) {
    size_t returnedLength = 0;
    char* returned = SQL_TextDateTime(buffer.data(), buffer.size(), first, last, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_TextDate(std::string buffer) {
    size_t returnedLength = 0;
    char* returned = SQL_TextDate(buffer.data(), buffer.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_TextTime(std::string buffer) {
    size_t returnedLength = 0;
    char* returned = SQL_TextTime(buffer.data(), buffer.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_IString(std::string text) {
    size_t returnedLength = 0;
    char* returned = SQL_IString(text.data(), text.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_SelectFile(std::string title, std::string& fileName, std::string folder,
                              std::string filter, std::string defaultExtension, int32_t& flags) {
    char* chosen = nullptr;
    size_t chosenLength = 0;
    const int32_t answer =
        SQL_SelectFile(title.data(), title.size(), fileName.data(), fileName.size(), folder.data(),
                       folder.size(), filter.data(), filter.size(), defaultExtension.data(),
                       defaultExtension.size(), &flags, &chosen, &chosenLength);
    fileName = odelix_detail::Take(chosen, chosenLength);
    return answer;
}
inline int32_t SQL_MsgBox(std::string text, int32_t style) {
    return SQL_MsgBox(text.data(), text.size(), style);
}
inline int32_t SQL_OpenDatabase(int32_t database, std::string connect, int32_t& prompt) {
    return SQL_OpenDatabase(database, connect.data(), connect.size(), &prompt);
}
inline int32_t SQL_OpenDatabase2(int32_t database, std::string connect, int32_t& prompt) {
    return SQL_OpenDatabase2(database, connect.data(), connect.size(), &prompt);
}
inline std::string SQL_DatabaseAttribStr(int32_t database, int32_t attribute) {
    size_t returnedLength = 0;
    char* returned = SQL_DatabaseAttribStr(database, attribute, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_OpenDB(std::string connect) {
    return SQL_OpenDB(connect.data(), connect.size());
}
inline std::string SQL_DBAttribStr(int32_t attribute) {
    size_t returnedLength = 0;
    char* returned = SQL_DBAttribStr(attribute, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_Statement(int32_t database, int32_t statement, int32_t action, std::string sql) {
    return SQL_Statement(database, statement, action, sql.data(), sql.size());
}
inline std::string SQL_StatementNativeSyntax(int32_t database, std::string sql) {
    size_t returnedLength = 0;
    char* returned = SQL_StatementNativeSyntax(database, sql.data(), sql.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_StatementInfoStr(int32_t database, int32_t statement, int32_t info) {
    size_t returnedLength = 0;
    char* returned = SQL_StatementInfoStr(database, statement, info, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_StmtNativeSyntax(std::string sql) {
    size_t returnedLength = 0;
    char* returned = SQL_StmtNativeSyntax(sql.data(), sql.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_Stmt(int32_t action, std::string sql) {
    return SQL_Stmt(action, sql.data(), sql.size());
}
inline std::string SQL_StmtInfoStr(int32_t info) {
    size_t returnedLength = 0;
    char* returned = SQL_StmtInfoStr(info, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_ManualBindColumn(int32_t database, int32_t statement, int32_t column,
                                    int32_t sqlType, void* buffer, int32_t bufferLength,
                                    int64_t& indicator) {
    return SQL_ManualBindColumn(database, statement, column, sqlType, buffer, bufferLength,
                                &indicator);
}
inline std::string SQL_ResultColumnStr(int32_t database, int32_t statement, int32_t column) {
    size_t returnedLength = 0;
    char* returned = SQL_ResultColumnStr(database, statement, column, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ResultColumnBInt(int32_t database, int32_t statement, int32_t column) {
    size_t returnedLength = 0;
    char* returned = SQL_ResultColumnBInt(database, statement, column, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ResultColumnText(int32_t database, int32_t statement, int32_t column) {
    size_t returnedLength = 0;
    char* returned = SQL_ResultColumnText(database, statement, column, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_LongResultColumn(int32_t database, int32_t statement, int32_t column) {
    size_t returnedLength = 0;
    char* returned = SQL_LongResultColumn(database, statement, column, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ResultColumnInfoStr(int32_t database, int32_t statement, int32_t column,
                                           int32_t field) {
    size_t returnedLength = 0;
    char* returned = SQL_ResultColumnInfoStr(database, statement, column, field, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_ResultColumnNumber(int32_t database, int32_t statement, std::string name) {
    return SQL_ResultColumnNumber(database, statement, name.data(), name.size());
}
inline std::string SQL_LimitTextLength(std::string text) {
    size_t returnedLength = 0;
    char* returned = SQL_LimitTextLength(text.data(), text.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ResColInfoStr(int32_t column, int32_t field) {
    size_t returnedLength = 0;
    char* returned = SQL_ResColInfoStr(column, field, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_ResColNumber(std::string name) {
    return SQL_ResColNumber(name.data(), name.size());
}
inline int32_t SQL_ManualBindCol(int32_t column, int32_t sqlType, void* buffer,
                                 int32_t bufferLength, int64_t& indicator) {
    return SQL_ManualBindCol(column, sqlType, buffer, bufferLength, &indicator);
}
inline std::string SQL_ResColStr(int32_t column) {
    size_t returnedLength = 0;
    char* returned = SQL_ResColStr(column, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ResColBInt(int32_t column) {
    size_t returnedLength = 0;
    char* returned = SQL_ResColBInt(column, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_ResColText(int32_t column) {
    size_t returnedLength = 0;
    char* returned = SQL_ResColText(column, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_LongResCol(int32_t column) {
    size_t returnedLength = 0;
    char* returned = SQL_LongResCol(column, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_DatabaseInfoStr(int32_t database, int32_t infoType) {
    size_t returnedLength = 0;
    char* returned = SQL_DatabaseInfoStr(database, infoType, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_TableInfoStr(int32_t database, int32_t table, int32_t info) {
    size_t returnedLength = 0;
    char* returned = SQL_TableInfoStr(database, table, info, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_TableNumber(int32_t database, std::string name, std::string type) {
    return SQL_TableNumber(database, name.data(), name.size(), type.data(), type.size());
}
inline std::string SQL_TableColumnInfoStr(int32_t database, int32_t table, int32_t column,
                                          int32_t info) {
    size_t returnedLength = 0;
    char* returned = SQL_TableColumnInfoStr(database, table, column, info, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_TableColumnNumber(int32_t database, int32_t table, std::string name) {
    return SQL_TableColumnNumber(database, table, name.data(), name.size());
}
inline std::string SQL_DBInfoStr(int32_t infoType) {
    size_t returnedLength = 0;
    char* returned = SQL_DBInfoStr(infoType, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_TblInfoStr(int32_t table, int32_t info) {
    size_t returnedLength = 0;
    char* returned = SQL_TblInfoStr(table, info, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_TblNumber(std::string name, std::string type) {
    return SQL_TblNumber(name.data(), name.size(), type.data(), type.size());
}
inline int32_t SQL_TblColNumber(int32_t table, std::string name) {
    return SQL_TblColNumber(table, name.data(), name.size());
}
inline std::string SQL_TblColInfoStr(int32_t table, int32_t column, int32_t info) {
    size_t returnedLength = 0;
    char* returned = SQL_TblColInfoStr(table, column, info, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
#endif  // ODELIX_INTERNAL
#endif  // __cplusplus

#endif  // ODELIX_H
