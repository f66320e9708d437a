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
ODELIX_API int32_t SQL_SetOptionStr(int32_t option, std::string text);
ODELIX_API int32_t SQL_OptionSInt(int32_t option);
ODELIX_API std::string SQL_OptionStr(int32_t option);
ODELIX_API int32_t SQL_OptionResetAll();
ODELIX_API int32_t SQL_UseDB(int32_t database);
ODELIX_API int32_t SQL_UseStmt(int32_t statement);
ODELIX_API int32_t SQL_UseDBStmt(int32_t database, int32_t statement);
ODELIX_API int32_t SQL_CurrentDB();
ODELIX_API int32_t SQL_CurrentStmt();
ODELIX_API int32_t SQL_NewDatabaseNumber();
ODELIX_API int32_t SQL_NewDBNumber();
ODELIX_API int32_t SQL_EnvironAttribSInt(int32_t attribute);
ODELIX_API int32_t SQL_SetEnvironAttribSInt(int32_t attribute, int32_t value);

// ===== Error stack, trace log, text and dialog helpers =====
ODELIX_API int32_t SQL_ErrorSimulate(int32_t database, int32_t statement, int32_t column,
                                     std::string functionName, int32_t errorNumber,
                                     std::string sqlState, int32_t nativeCode, std::string text);
ODELIX_API int32_t SQL_ErrorCount();
ODELIX_API int32_t SQL_Error();
ODELIX_API std::string SQL_ErrorStr(int32_t index, int32_t field);
ODELIX_API int32_t SQL_ErrorDatabaseNumber();
ODELIX_API int32_t SQL_ErrorStatementNumber();
ODELIX_API int32_t SQL_ErrorColumnNumber();
ODELIX_API int32_t SQL_ErrorNumber();
ODELIX_API int32_t SQL_ErrorNativeCode();
ODELIX_API std::string SQL_ErrorFuncName();
ODELIX_API std::string SQL_State();
ODELIX_API std::string SQL_ErrorText();
ODELIX_API std::string SQL_ErrorTime();
ODELIX_API int32_t SQL_ErrorFunction();
ODELIX_API int32_t SQL_ErrorClearOne();
ODELIX_API int32_t SQL_ErrorClearAll();
ODELIX_API std::string SQL_ErrorQuickOne();
ODELIX_API std::string SQL_ErrorQuickAll();
ODELIX_API std::string SQL_ErrorIgnore(int32_t database, int32_t statement, std::string states);
ODELIX_API int32_t SQL_Okay(int32_t code);

ODELIX_API int32_t SQL_Trace(int32_t mode);
ODELIX_API int32_t SQL_TraceStr(std::string text);
ODELIX_API int32_t SQL_TraceSInt(int32_t value);

ODELIX_API std::string SQL_Text(std::string text);
ODELIX_API std::string SQL_Binary(std::string text);
ODELIX_API std::string SQL_TextDateTime(std::string buffer, int32_t first, int32_t last);
ODELIX_API std::string SQL_TextDate(std::string buffer);
ODELIX_API std::string SQL_TextTime(std::string buffer);
ODELIX_API std::string SQL_IString(std::string text);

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
ODELIX_API int32_t SQL_SelectFile(std::string title, std::string& fileName, std::string folder,
                                  std::string filter, std::string defaultExtension,
                                  int32_t& flags);
ODELIX_API int32_t SQL_MsgBox(std::string text, int32_t style);
ODELIX_API int32_t SQL_MsgBoxButton();
ODELIX_API int32_t SQL_hParentWindow();

// ===== Connections =====
// prompt: ODBC driver-completion mode 0..3, only read.
ODELIX_API int32_t SQL_OpenDatabase(int32_t database, std::string connect, int32_t& prompt);
ODELIX_API int32_t SQL_OpenDatabase1(int32_t database);
ODELIX_API int32_t SQL_OpenDatabase2(int32_t database, std::string connect, int32_t& prompt);
ODELIX_API int32_t SQL_CloseDatabase(int32_t database);  // -1 closes all
ODELIX_API int32_t SQL_DatabaseIsOpen(int32_t database);
ODELIX_API std::string SQL_DatabaseAttribStr(int32_t database, int32_t attribute);
ODELIX_API uint32_t SQL_DatabaseAttribUInt(int32_t database, int32_t attribute);
// Accepts SQL_ATTR_AUTOCOMMIT (102), SQL_ATTR_TRACE (104) and SQL_ATTR_ODBC_CURSORS (110).
ODELIX_API int32_t SQL_SetDatabaseAttribUInt(int32_t database, int32_t attribute,
                                             uint32_t value);
ODELIX_API int32_t SQL_FunctionAvailable(int32_t database, int32_t function);
// completionType: 0 commits, 1 rolls back (with autocommit off).
ODELIX_API int32_t SQL_EndTransaction(int32_t database, int32_t completionType);
ODELIX_API int32_t SQL_OpenDB(std::string connect);
ODELIX_API int32_t SQL_CloseDB();
ODELIX_API int32_t SQL_DBIsOpen();
ODELIX_API std::string SQL_DBAttribStr(int32_t attribute);
ODELIX_API uint32_t SQL_DBAttribUInt(int32_t attribute);
ODELIX_API int32_t SQL_SetDBAttribUInt(int32_t attribute, uint32_t value);
ODELIX_API int32_t SQL_FuncAvail(int32_t function);
ODELIX_API int32_t SQL_EndTran(int32_t completionType);

// ===== Statements =====
// action: 1 prepare, 2 execute the prepared statement, 3 execute immediately.
ODELIX_API int32_t SQL_Statement(int32_t database, int32_t statement, int32_t action,
                                 std::string sql);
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
ODELIX_API std::string SQL_StatementNativeSyntax(int32_t database, std::string sql);
ODELIX_API std::string SQL_StatementInfoStr(int32_t database, int32_t statement, int32_t info);
ODELIX_API std::string SQL_StmtNativeSyntax(std::string sql);
ODELIX_API int32_t SQL_Stmt(int32_t action, std::string sql);
ODELIX_API int32_t SQL_OpenStmt();
ODELIX_API int32_t SQL_CloseStmt();
ODELIX_API int32_t SQL_StmtIsOpen();
ODELIX_API int32_t SQL_NewStmtNumber();
ODELIX_API uint32_t SQL_StmtAttrib(int32_t attribute);
ODELIX_API int32_t SQL_SetStmtAttrib(int32_t attribute, uint32_t value);
ODELIX_API std::string SQL_StmtInfoStr(int32_t info);
ODELIX_API int32_t SQL_StmtMode(int32_t attribute, uint32_t value);
ODELIX_API int32_t SQL_ResetStmtMode();

// ===== Result columns, binding, fetching =====
ODELIX_API int32_t SQL_AutoBindColumn(int32_t database, int32_t statement, int32_t column);
// The indicator is the driver's 64-bit length/indicator word.
ODELIX_API int32_t SQL_ManualBindColumn(int32_t database, int32_t statement, int32_t column,
                                        int32_t sqlType, void* buffer, int32_t bufferLength,
                                        int64_t& indicator);
ODELIX_API int32_t SQL_UnbindColumn(int32_t database, int32_t statement, int32_t column);
// row: 0 next, -1 first, -2 prior, -3 last, n > 0 absolute, -4 plain forward fetch.
ODELIX_API int32_t SQL_FetchResult(int32_t database, int32_t statement, int32_t row);
ODELIX_API int32_t SQL_EndOfData(int32_t database, int32_t statement);
ODELIX_API std::string SQL_ResultColumnStr(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnSInt(int32_t database, int32_t statement, int32_t column);
ODELIX_API uint32_t SQL_ResultColumnUInt(int32_t database, int32_t statement, int32_t column);
ODELIX_API double SQL_ResultColumnFloat(int32_t database, int32_t statement, int32_t column);
ODELIX_API std::string SQL_ResultColumnBInt(int32_t database, int32_t statement, int32_t column);
// column -1: every column in one line, laid out by text option 9.
ODELIX_API std::string SQL_ResultColumnText(int32_t database, int32_t statement, int32_t column);
ODELIX_API std::string SQL_LongResultColumn(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnInd(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnNull(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnMore(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnType(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnSize(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnLen(int32_t database, int32_t statement, int32_t column);
ODELIX_API int32_t SQL_ResultColumnCount(int32_t database, int32_t statement);
ODELIX_API int32_t SQL_ResultRowCount(int32_t database, int32_t statement);
ODELIX_API std::string SQL_ResultColumnInfoStr(int32_t database, int32_t statement, int32_t column,
                                               int32_t field);
ODELIX_API int32_t SQL_ResultColumnInfoSInt(int32_t database, int32_t statement, int32_t column,
                                            int32_t field);
ODELIX_API int32_t SQL_ResultColumnNumber(int32_t database, int32_t statement, std::string name);
ODELIX_API std::string SQL_LimitTextLength(std::string text);
ODELIX_API int32_t SQL_ResColCount();
ODELIX_API int32_t SQL_ResRowCount();
ODELIX_API std::string SQL_ResColInfoStr(int32_t column, int32_t field);
ODELIX_API int32_t SQL_ResColInfoSInt(int32_t column, int32_t field);
ODELIX_API int32_t SQL_ResColNumber(std::string name);
ODELIX_API int32_t SQL_ManualBindCol(int32_t column, int32_t sqlType, void* buffer,
                                     int32_t bufferLength, int64_t& indicator);
ODELIX_API int32_t SQL_AutoBindCol(int32_t column);
ODELIX_API int32_t SQL_UnbindCol(int32_t column);
ODELIX_API int32_t SQL_Fetch(int32_t row);
ODELIX_API int32_t SQL_Eod();
ODELIX_API std::string SQL_ResColStr(int32_t column);
ODELIX_API int32_t SQL_ResColSInt(int32_t column);
ODELIX_API uint32_t SQL_ResColUInt(int32_t column);
ODELIX_API std::string SQL_ResColBInt(int32_t column);
ODELIX_API double SQL_ResColFloat(int32_t column);
ODELIX_API std::string SQL_ResColText(int32_t column);
ODELIX_API int32_t SQL_ResColInd(int32_t column);
ODELIX_API int32_t SQL_ResColNull(int32_t column);
ODELIX_API int32_t SQL_ResColMore(int32_t column);
ODELIX_API int32_t SQL_ResColType(int32_t column);
ODELIX_API int32_t SQL_ResColSize(int32_t column);
ODELIX_API int32_t SQL_ResColLen(int32_t column);
ODELIX_API std::string SQL_LongResCol(int32_t column);

// ===== Catalog and driver information =====
// Info types -1 final connection string, -2 table count, -3 DSN file name, -4 block length.
ODELIX_API std::string SQL_DatabaseInfoStr(int32_t database, int32_t infoType);
ODELIX_API uint32_t SQL_DatabaseInfoUInt(int32_t database, int32_t infoType);
ODELIX_API int32_t SQL_GetTableInfo(int32_t database);
ODELIX_API int32_t SQL_TableCount(int32_t database);
// info 1..20 slots (1 column count), 21..25 TABLE_CAT, TABLE_SCHEM, TABLE_NAME, TABLE_TYPE,
// REMARKS.
ODELIX_API std::string SQL_TableInfoStr(int32_t database, int32_t table, int32_t info);
ODELIX_API int32_t SQL_TableInfoSInt(int32_t database, int32_t table, int32_t info);
ODELIX_API int32_t SQL_TableNumber(int32_t database, std::string name, std::string type);
ODELIX_API int32_t SQL_GetTableColumns(int32_t database, int32_t table);
ODELIX_API int32_t SQL_TableColumnCount(int32_t database, int32_t table);
// info 103..120: the SQLColumns fields (106 COLUMN_NAME, 107 DATA_TYPE).
ODELIX_API std::string SQL_TableColumnInfoStr(int32_t database, int32_t table, int32_t column,
                                              int32_t info);
ODELIX_API int32_t SQL_TableColumnInfoSInt(int32_t database, int32_t table, int32_t column,
                                           int32_t info);
ODELIX_API int32_t SQL_TableColumnNumber(int32_t database, int32_t table, std::string name);
ODELIX_API std::string SQL_DBInfoStr(int32_t infoType);
ODELIX_API uint32_t SQL_DBInfoUInt(int32_t infoType);
ODELIX_API int32_t SQL_TblCount();
ODELIX_API int32_t SQL_GetTblInfo();
ODELIX_API std::string SQL_TblInfoStr(int32_t table, int32_t info);
ODELIX_API int32_t SQL_TblInfoSInt(int32_t table, int32_t info);
ODELIX_API int32_t SQL_TblNumber(std::string name, std::string type);
ODELIX_API int32_t SQL_GetTblCols(int32_t table);
ODELIX_API int32_t SQL_TblColNumber(int32_t table, std::string name);
ODELIX_API std::string SQL_TblColInfoStr(int32_t table, int32_t column, int32_t info);
ODELIX_API int32_t SQL_TblColInfoSInt(int32_t table, int32_t column, int32_t info);
ODELIX_API int32_t SQL_TblColCount(int32_t table);

#endif
