// SPDX-License-Identifier: Apache-2.0
/// @file odelix.h
/// odelix: a small ODBC 3 wrapper. Databases, statements and columns are small numbers; every
/// failure lands on the library's error stack; an optional trace log records each call.
///
/// Conventions of this interface (C99, and C++11 or later):
///  - SInt is int32_t, UInt uint32_t, Float double; booleans are ODX_TRUE (-1) and ODX_FALSE (0).
///  - Return codes: 0 success (1, success with information, unless option
///    ODX_OPT_INFO_AS_SUCCESS), ODX_NO_DATA (100) for a change that touched no row or a fetch
///    past the last row, -1 failure, or a library error code ODX_BAD_PARAMETER .. ODX_ADVISORY.
///    SQL_Okay(code) is true for 0 and 1 only. Whatever failed is on the error stack.
///  - Texts are counted byte strings (zero bytes allowed): a text argument is a pointer and a
///    length, and a returned text is a new zero-terminated buffer whose length (without the
///    terminator) goes to *length when length is not null. The caller frees it with
///    SQL_FreeText. Out of memory, a text export returns a null pointer and length 0.
///  - Texts for display (SQL_ResultColumnText, SQL_LimitTextLength) are cut to option
///    ODX_OPT_DISPLAY_TEXT_LIMIT characters; SQL_ResultColumnStr gives a column whole.
///  - One thread calls the library; only SQL_CancelStatement may be called from another.
///  - Exports use C linkage so that the dynamic symbol table holds exactly their names, and C
///    programs and foreign-function interfaces (Python's ctypes) can call them.
///  - C++ callers also get the same exports with std::string arguments and results, and
///    references for the pointers: inline wrappers at the end of this header (C++11).
#ifndef ODELIX_H
#define ODELIX_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ODELIX_API extern "C" __attribute__((visibility("default")))
#else
#define ODELIX_API __attribute__((visibility("default")))
#endif

// ODELIX_CONSTANT(name, value) names a number of this interface: an inline variable in C++17,
// a constexpr of its own unit in C++11 and C++14, an enumerator in C (usable as a case label).
#if defined(__cplusplus) && __cplusplus >= 201703L
#define ODELIX_CONSTANT(name, value) inline constexpr int32_t name = value;
#elif defined(__cplusplus)
#define ODELIX_CONSTANT(name, value) constexpr int32_t name = value;
#else
#define ODELIX_CONSTANT(name, value) enum { name = value };
#endif

// Library error codes (recorded on the error stack, and returned by the export that failed).
ODELIX_CONSTANT(ODX_BAD_PARAMETER, 999000030)
ODELIX_CONSTANT(ODX_DB_NOT_OPEN, 999000031)
ODELIX_CONSTANT(ODX_DB_NOT_CLOSED, 999000032)
ODELIX_CONSTANT(ODX_STMT_NOT_OPEN, 999000034)
ODELIX_CONSTANT(ODX_STMT_NOT_CLOSED, 999000035)
ODELIX_CONSTANT(ODX_STMT_NOT_PREPARED, 999000036)
ODELIX_CONSTANT(ODX_COL_NOT_BOUND, 999000038)
ODELIX_CONSTANT(ODX_USER_CANCEL, 999000045)
ODELIX_CONSTANT(ODX_TOO_MANY_ITEMS, 999000047)
ODELIX_CONSTANT(ODX_CANT_BE_DONE, 999000048)
ODELIX_CONSTANT(ODX_ADVISORY, 999000049)

// Options of SQL_SetOptionSInt and SQL_OptionSInt (integer options; booleans -1 or 0).
ODELIX_CONSTANT(ODX_OPT_AUTO_BIND, 1)  // bind every result column after an execution (default -1)
ODELIX_CONSTANT(ODX_OPT_INFO_AS_SUCCESS, 5)  // return SQL_SUCCESS_WITH_INFO (1) as 0 (default 0)
ODELIX_CONSTANT(ODX_OPT_FETCH_SCROLL, 7)     // fetch with SQLFetchScroll (default -1)
ODELIX_CONSTANT(ODX_OPT_AUTO_OPEN_DATABASE,
                10)  // open a closed database when a call needs it (default -1)
ODELIX_CONSTANT(ODX_OPT_AUTO_CLOSE_DATABASE,
                11)  // close an open database opened again (default -1)
ODELIX_CONSTANT(ODX_OPT_AUTO_CLOSE_STATEMENT, 16)  // close an open statement run again (default -1)
ODELIX_CONSTANT(ODX_OPT_TRACE_TIME, 20)       // trace lines begin with the time of day (default -1)
ODELIX_CONSTANT(ODX_OPT_TRACE_INDENT, 21)     // trace lines indented by call depth (default -1)
ODELIX_CONSTANT(ODX_OPT_TRACE_APPEND, 22)     // the trace file is appended to (default -1)
ODELIX_CONSTANT(ODX_OPT_UNLOAD_WARNINGS, 24)  // warn at unload about a missing shutdown (default 0)
ODELIX_CONSTANT(ODX_OPT_LOWEST_VISIBLE,
                25)  // lowest code the text helpers leave visible (default 32)
ODELIX_CONSTANT(ODX_OPT_HIGHEST_VISIBLE,
                26)  // highest code the text helpers leave visible (default 126)
ODELIX_CONSTANT(ODX_OPT_STATE_MARK,
                30)  // code before a library error's SQLSTATE digits (default 35, '#')
ODELIX_CONSTANT(ODX_OPT_CHAR_BUFFER, 33)     // automatic buffer of SQL_CHAR columns (default 255)
ODELIX_CONSTANT(ODX_OPT_VARCHAR_BUFFER, 34)  // of SQL_VARCHAR columns (default 255)
ODELIX_CONSTANT(ODX_OPT_LONGVARCHAR_BUFFER, 35)    // of SQL_LONGVARCHAR columns (default 255)
ODELIX_CONSTANT(ODX_OPT_BINARY_BUFFER, 36)         // of SQL_BINARY columns (default 255)
ODELIX_CONSTANT(ODX_OPT_VARBINARY_BUFFER, 37)      // of SQL_VARBINARY columns (default 255)
ODELIX_CONSTANT(ODX_OPT_LONGVARBINARY_BUFFER, 38)  // of SQL_LONGVARBINARY columns (default 255)
ODELIX_CONSTANT(ODX_OPT_OTHER_BUFFER, 39)          // of columns of any other type (default 256)
ODELIX_CONSTANT(ODX_OPT_LONG_COLUMN_CHUNK, 40)     // SQL_LongResultColumn's chunk (default 32767)
ODELIX_CONSTANT(ODX_OPT_CATALOG_ROW_LIMIT,
                47)  // rows the catalog loader reads, 64..65535 (default 9999)
ODELIX_CONSTANT(ODX_OPT_ERROR_STACK_DEPTH, 48)  // most records on the error stack (default 64)
ODELIX_CONSTANT(ODX_OPT_MESSAGE_ICON, 49)  // icon of the library's message boxes (default 32500)
ODELIX_CONSTANT(ODX_OPT_MESSAGE_ICON_MODULE, 50)  // module holding that icon
ODELIX_CONSTANT(ODX_OPT_DIALOG_OWNER, 51)         // window that owns the dialogs (default 0)
ODELIX_CONSTANT(ODX_OPT_LONG_CHUNK_LAST_BYTE,
                55)  // -4: a cut chunk keeps its last byte (default 99)
ODELIX_CONSTANT(ODX_OPT_DISPLAY_TEXT_LIMIT,
                60)  // longest text of SQL_ResultColumnText, 3 or more (default 32)
ODELIX_CONSTANT(ODX_OPT_CONNECT_LENGTH,
                61)                      // longest connection string, 1024..65535 (default 1024)
ODELIX_CONSTANT(ODX_OPT_ERROR_BEEP, 63)  // sound of a recorded error, -1 none (default -1)
ODELIX_CONSTANT(ODX_OPT_ERROR_BOX_STYLE,
                64)                         // message box per recorded error, -1 none (default -1)
ODELIX_CONSTANT(ODX_OPT_MAX_DATABASE, 65)   // lowers the largest database number
ODELIX_CONSTANT(ODX_OPT_MAX_STATEMENT, 66)  // lowers the largest statement number
ODELIX_CONSTANT(ODX_OPT_OPEN_DB_COMPLETION,
                68)                        // driver completion SQL_OpenDB passes, 0..3 (default 1)
ODELIX_CONSTANT(ODX_OPT_ODBC_CURSORS, 69)  // SQL_ATTR_ODBC_CURSORS of new connections (default 0)
ODELIX_CONSTANT(ODX_OPT_STATEMENT_MODES,
                72)  // + attribute a (-2..12): the default statement mode of a

// Text options are addressed with negative numbers (text option n is option -n).
ODELIX_CONSTANT(ODX_TEXT_TRACE_FILE, -19)  // the trace file's name (not while tracing)

// Actions of SQL_Statement.
ODELIX_CONSTANT(ODX_PREPARE, 1)
ODELIX_CONSTANT(ODX_EXECUTE_PREPARED, 2)
ODELIX_CONSTANT(ODX_EXECUTE_DIRECT, 3)

// Rows of SQL_FetchResult besides an absolute row number n > 0.
ODELIX_CONSTANT(ODX_FETCH_NEXT, 0)
ODELIX_CONSTANT(ODX_FETCH_FIRST, -1)
ODELIX_CONSTANT(ODX_FETCH_PRIOR, -2)
ODELIX_CONSTANT(ODX_FETCH_LAST, -3)
ODELIX_CONSTANT(ODX_FETCH_FORWARD, -4)  // a plain forward SQLFetch

// Return codes besides the library error codes: 0 success, 1 success with information,
// 100 no data (a change that touched no row, the end of a result), -1 failure.
ODELIX_CONSTANT(ODX_SUCCESS, 0)
ODELIX_CONSTANT(ODX_SUCCESS_WITH_INFO, 1)
ODELIX_CONSTANT(ODX_NO_DATA, 100)
ODELIX_CONSTANT(ODX_ERROR, -1)

// Booleans returned by the exports.
ODELIX_CONSTANT(ODX_TRUE, -1)
ODELIX_CONSTANT(ODX_FALSE, 0)

// Fields of an error record (SQL_ErrorStr).
ODELIX_CONSTANT(ODX_ERR_DATABASE, 1)
ODELIX_CONSTANT(ODX_ERR_STATEMENT, 2)
ODELIX_CONSTANT(ODX_ERR_COLUMN, 3)
ODELIX_CONSTANT(ODX_ERR_FUNCTION, 4)  // name of the export that failed
ODELIX_CONSTANT(ODX_ERR_NUMBER, 5)    // the ODBC return code or library error code
ODELIX_CONSTANT(ODX_ERR_SQLSTATE, 6)
ODELIX_CONSTANT(ODX_ERR_NATIVE, 7)  // the driver's native code
ODELIX_CONSTANT(ODX_ERR_TEXT, 8)
ODELIX_CONSTANT(ODX_ERR_TIME, 9)

// Fields of SQL_ResultColumnInfoStr and ...SInt (those of ODBC SQLColAttribute).
ODELIX_CONSTANT(ODX_COL_DISPLAY_SIZE, 6)
ODELIX_CONSTANT(ODX_COL_LABEL, 18)
ODELIX_CONSTANT(ODX_COL_TABLE_NAME, 23)
ODELIX_CONSTANT(ODX_COL_TYPE, 1002)
ODELIX_CONSTANT(ODX_COL_LENGTH, 1003)
ODELIX_CONSTANT(ODX_COL_NULLABLE, 1008)
ODELIX_CONSTANT(ODX_COL_NAME, 1011)

// Fields of SQL_TableInfoStr: 1 the column count, 21..25 these (of ODBC SQLTables).
ODELIX_CONSTANT(ODX_TABLE_CAT, 21)
ODELIX_CONSTANT(ODX_TABLE_SCHEM, 22)
ODELIX_CONSTANT(ODX_TABLE_NAME, 23)
ODELIX_CONSTANT(ODX_TABLE_TYPE, 24)
ODELIX_CONSTANT(ODX_TABLE_REMARKS, 25)

// Fields of SQL_TableColumnInfoStr: 102 + the column of ODBC SQLColumns (103..120).
ODELIX_CONSTANT(ODX_TABCOL_COLUMN_NAME, 106)
ODELIX_CONSTANT(ODX_TABCOL_DATA_TYPE, 107)
ODELIX_CONSTANT(ODX_TABCOL_TYPE_NAME, 108)
ODELIX_CONSTANT(ODX_TABCOL_COLUMN_SIZE, 109)
ODELIX_CONSTANT(ODX_TABCOL_NULLABLE, 113)
ODELIX_CONSTANT(ODX_TABCOL_ORDINAL_POSITION, 119)

/// @brief Frees a text that an export returned.
/// @param text a returned text, or null (ignored).
ODELIX_API void SQL_FreeText(char* text);

/// @name Library frame: start-up, options, current numbers, environment
/// SQL_Init sets up two databases of two statements each; options change the library's
/// behaviour for every database. Example (C):
/// @code
///   if (!SQL_Okay(SQL_Init())) return 1;
///   SQL_SetOptionSInt(ODX_OPT_DISPLAY_TEXT_LIMIT, 200);  /* display texts up to 200 chars */
///   SQL_SetOptionStr(ODX_TEXT_TRACE_FILE, "/tmp/my.log", 11);
///   SQL_Trace(2);                                        /* trace every call until stopped */
///   ...
///   SQL_Shutdown();
/// @endcode
///@{
/// @brief Sets the library up: the environment handle and every table.
/// @param maxDatabase largest database number, 1 or 2.
/// @param maxStatement largest statement number, 0 to 2.
/// @param maxColumn largest column number, 32 to 999.
/// @param reserved 3.
/// @param odbcVersion 3 (ODBC 3).
/// @param mustBeZero 0.
/// @param spare 0.
/// @param iconModule the default of option ODX_OPT_MESSAGE_ICON_MODULE.
/// @return the SQLAllocHandle result (0), ODX_BAD_PARAMETER for an argument out of range (nothing
/// recorded),
///         ODX_CANT_BE_DONE when the library is set up already.
ODELIX_API int32_t SQL_Initialize(int32_t maxDatabase, int32_t maxStatement, int32_t maxColumn,
                                  int32_t reserved, int32_t odbcVersion, int32_t mustBeZero,
                                  int32_t spare, int32_t iconModule);
/// @brief SQL_Initialize(2, 2, 32, 3, 3, 0, 0, 0): two databases of two statements, 32 columns.
/// Most exports call it themselves when the library is not set up.
/// @return as SQL_Initialize.
ODELIX_API int32_t SQL_Init(void);
/// @brief Closes every statement and database, stops tracing and frees the environment.
/// @return 0, or the ODBC code of freeing the environment.
ODELIX_API int32_t SQL_Shutdown(void);
/// @brief The interface's version number (-116); it changes when an export changes.
ODELIX_API int32_t OdelixVersion(void);
/// @brief Sets an integer option (ODX_OPT_*); a negative option sets text option -option to the
/// value's decimal text. Booleans (options 1..24) store -1 for any value other than 0. Each option
/// accepts only the values its constant names.
/// @return 0, or ODX_BAD_PARAMETER (recorded) for an unknown option or a value refused.
ODELIX_API int32_t SQL_SetOptionSInt(int32_t option, int32_t value);
/// @brief Sets text option -option (option -99..-1, e.g. ODX_TEXT_TRACE_FILE); options 1..99 take
/// the text's numeric value.
/// @param text, textLength the counted text.
/// @return 0, ODX_CANT_BE_DONE for the trace file's name while tracing, ODX_BAD_PARAMETER for
/// another option.
ODELIX_API int32_t SQL_SetOptionStr(int32_t option, const char* text, size_t textLength);
/// @brief An integer option (1..99), or the numeric value of text option -option.
/// @return the value, or ODX_BAD_PARAMETER (recorded) for another number.
ODELIX_API int32_t SQL_OptionSInt(int32_t option);
/// @brief A text option (-99..-1), or an integer option as decimal text (a blank before values of 0
/// and above).
/// @param length receives the text's length when not null.
/// @return a new text (free it with SQL_FreeText); empty for an unknown option (recorded).
ODELIX_API char* SQL_OptionStr(int32_t option, size_t* length);
/// @brief Gives every option its default (options 65 and 66 and unnamed ones keep theirs).
/// @return 0.
ODELIX_API int32_t SQL_OptionResetAll(void);
/// @brief Makes a database number current for the short forms (open or not).
/// @return 0, or ODX_BAD_PARAMETER (recorded) outside 1..the largest number.
ODELIX_API int32_t SQL_UseDB(int32_t database);
/// @brief Makes a statement number current for the short forms.
/// @return 0, or ODX_BAD_PARAMETER (recorded) outside 0..the largest number.
ODELIX_API int32_t SQL_UseStmt(int32_t statement);
/// @brief SQL_UseDB then SQL_UseStmt; when the second fails the previous database becomes current
/// again.
/// @return 0 or ODX_BAD_PARAMETER.
ODELIX_API int32_t SQL_UseDBStmt(int32_t database, int32_t statement);
/// @brief The current database number.
ODELIX_API int32_t SQL_CurrentDB(void);
/// @brief The current statement number.
ODELIX_API int32_t SQL_CurrentStmt(void);
/// @brief The lowest database number that is not open.
/// @return the number, or -1 when every database is open.
ODELIX_API int32_t SQL_NewDatabaseNumber(void);
/// Short form of SQL_NewDatabaseNumber on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_NewDBNumber(void);
/// @brief An ODBC environment attribute (SQLGetEnvAttr).
/// @return its value, or ODX_CANT_BE_DONE before SQL_Init.
ODELIX_API int32_t SQL_EnvironAttribSInt(int32_t attribute);
/// @brief Sets an ODBC environment attribute (SQLSetEnvAttr); connection pooling (201) is refused.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_SetEnvironAttribSInt(int32_t attribute, int32_t value);

///@}

/// @name Error stack, trace log, text and dialog helpers
/// Every failure of every export lands on one error stack, oldest record first; an export's
/// return code says that it failed, the stack says why. Example (C):
/// @code
///   if (!SQL_Okay(SQL_Statement(1, 1, ODX_EXECUTE_DIRECT, sql, strlen(sql)))) {
///       while (SQL_ErrorCount() > 0) {
///           char* line = SQL_ErrorQuickOne(NULL);   /* takes the oldest record off */
///           fprintf(stderr, "%s\n", line ? line : "");
///           SQL_FreeText(line);
///       }
///   }
/// @endcode
///@{
/// @brief Records an error of the caller's on the error stack, as the library records its own.
/// @param database, statement, column the numbers the record names (-1 for none).
/// @param functionName the export it names.
/// @param errorNumber an ODBC return code or library error code.
/// @param sqlState five characters.
/// @param nativeCode the driver's code.
/// @param text the message.
/// @return the number of records on the stack.
ODELIX_API int32_t SQL_ErrorSimulate(int32_t database, int32_t statement, int32_t column,
                                     const char* functionName, size_t functionNameLength,
                                     int32_t errorNumber, const char* sqlState,
                                     size_t sqlStateLength, int32_t nativeCode, const char* text,
                                     size_t textLength);
/// @brief The number of records on the error stack (at most option ODX_OPT_ERROR_STACK_DEPTH are
/// kept).
ODELIX_API int32_t SQL_ErrorCount(void);
/// @brief Whether the error stack holds a record.
/// @return ODX_TRUE (-1) or ODX_FALSE (0).
ODELIX_API int32_t SQL_Error(void);
/// @brief A field of the oldest error record.
/// @param index 1 (the oldest record; other indexes give an empty text).
/// @param field ODX_ERR_DATABASE .. ODX_ERR_TIME, or -1 for the whole record (fields joined by byte
/// 2).
/// @return a new text; empty when the stack is empty.
ODELIX_API char* SQL_ErrorStr(int32_t index, int32_t field, size_t* length);
/// @brief The oldest record's database number (0 when the stack is empty).
ODELIX_API int32_t SQL_ErrorDatabaseNumber(void);
/// @brief The oldest record's statement number.
ODELIX_API int32_t SQL_ErrorStatementNumber(void);
/// @brief The oldest record's column number.
ODELIX_API int32_t SQL_ErrorColumnNumber(void);
/// @brief The oldest record's return code or library error code.
ODELIX_API int32_t SQL_ErrorNumber(void);
/// @brief The oldest record's native (driver) code.
ODELIX_API int32_t SQL_ErrorNativeCode(void);
/// @brief The name of the export that recorded the oldest error.
/// @return a new text.
ODELIX_API char* SQL_ErrorFuncName(size_t* length);
/// @brief The oldest record's SQLSTATE (five characters; a library error's begins with option
/// ODX_OPT_STATE_MARK's character).
/// @return a new text.
ODELIX_API char* SQL_State(size_t* length);
/// @brief The oldest record's message.
/// @return a new text.
ODELIX_API char* SQL_ErrorText(size_t* length);
/// @brief When the oldest error was recorded.
/// @return a new text.
ODELIX_API char* SQL_ErrorTime(size_t* length);
/// @brief Kept for old callers: always 0.
ODELIX_API int32_t SQL_ErrorFunction(void);
/// @brief Removes the oldest record.
/// @return 1, or 0 when the stack was empty.
ODELIX_API int32_t SQL_ErrorClearOne(void);
/// @brief Empties the error stack.
/// @return the number of records it held.
ODELIX_API int32_t SQL_ErrorClearAll(void);
/// @brief The oldest record laid out on one line, and removed from the stack.
/// @return a new text; empty when the stack is empty.
ODELIX_API char* SQL_ErrorQuickOne(size_t* length);
/// @brief Every record, one line each joined by text option 10 (" | "); the stack is empty
/// afterwards.
/// @return a new text.
ODELIX_API char* SQL_ErrorQuickAll(size_t* length);
/// @brief Adds SQLSTATEs to the ignore list of (database, statement): later records of those states
/// are not kept.
/// @param statement -1 for every statement of the database.
/// @param states the SQLSTATEs, five characters each, in one text.
/// @return the ignore list as it now stands (a new text); empty, and ODX_BAD_PARAMETER recorded,
/// for a number out of range.
ODELIX_API char* SQL_ErrorIgnore(int32_t database, int32_t statement, const char* states,
                                 size_t statesLength, size_t* length);
/// @brief Whether a return code means success.
/// @return ODX_TRUE (-1) for 0 and 1, ODX_FALSE (0) for anything else (100 included).
ODELIX_API int32_t SQL_Okay(int32_t code);

/// @brief Starts or stops the trace log (text option ODX_TEXT_TRACE_FILE, default
/// $TMPDIR/ODELIX.LOG).
/// @param mode 0 stops, 1 traces until the current export returns, 2 until stopped, 9999 until
/// stopped with detailed lines.
/// @return 0, or ODX_BAD_PARAMETER (recorded) for another mode.
ODELIX_API int32_t SQL_Trace(int32_t mode);
/// @brief Writes one line of the caller's into the trace log when tracing.
/// @return 0.
ODELIX_API int32_t SQL_TraceStr(const char* text, size_t textLength);
/// @brief SQL_TraceStr of a number's decimal text.
/// @return 0.
ODELIX_API int32_t SQL_TraceSInt(int32_t value);

/// @brief The text with every byte outside options ODX_OPT_LOWEST_VISIBLE..ODX_OPT_HIGHEST_VISIBLE
/// written "[ CHR$(n) ]".
/// @return a new text; the text unchanged (ODX_BAD_PARAMETER recorded) when the range is empty.
ODELIX_API char* SQL_Text(const char* text, size_t textLength, size_t* length);
/// @brief The inverse of SQL_Text: each "[ CHR$(n) ]" becomes byte n again.
/// @return a new text.
ODELIX_API char* SQL_Binary(const char* text, size_t textLength, size_t* length);
/// @brief Characters first..last (1-based) of an ODBC timestamp structure written "YYYY-MM-DD
/// hh:mm:ss.fffffffff".
/// @param buffer, bufferLength the 16-byte SQL_TIMESTAMP_STRUCT.
/// @return a new text.
ODELIX_API char* SQL_TextDateTime(const char* buffer, size_t bufferLength, int32_t first,
                                  int32_t last, size_t* length);
/// @brief An ODBC date structure (6 bytes) as "YYYY-MM-DD".
/// @return a new text.
ODELIX_API char* SQL_TextDate(const char* buffer, size_t bufferLength, size_t* length);
/// @brief An ODBC time structure (6 bytes) as "hh:mm:ss".
/// @return a new text.
ODELIX_API char* SQL_TextTime(const char* buffer, size_t bufferLength, size_t* length);
/// @brief Expands the escape sequences of a text (text option 90, default "\\", starts one: \\n,
/// \\t, ...).
/// @return a new text.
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
// Unlike the exports, the callback gets zero-terminated texts without lengths. The handler writes
// its answer into fileName and must keep the path and its terminating zero within fileNameSize
// bytes.
typedef int32_t (*OdelixSelectFileFn)(const char* title, const char* folder, const char* filter,
                                      const char* defaultExtension, char* fileName,
                                      int32_t fileNameSize, int32_t* flags, int32_t owner);
/// @brief Registers the program's message box and file dialog (null: the built-in answers); see the
/// types above.
ODELIX_API void SQL_SetDialogHandlers(OdelixMsgBoxFn msgBox, OdelixSelectFileFn selectFile);
/// @brief Shows the file dialog of SQL_SetDialogHandlers.
/// @param flags read and changed by the dialog.
/// @param chosen receives the chosen path as a new text (free it), chosenLength its length.
/// @return 1 when a file was chosen, 2 when not.
/// fileName: the name the dialog starts with; the chosen one comes back in *chosen.
ODELIX_API int32_t SQL_SelectFile(const char* title, size_t titleLength, const char* fileName,
                                  size_t fileNameLength, const char* folder, size_t folderLength,
                                  const char* filter, size_t filterLength,
                                  const char* defaultExtension, size_t defaultExtensionLength,
                                  int32_t* flags, char** chosen, size_t* chosenLength);
/// @brief Shows a message box (SQL_SetDialogHandlers) owned by SQL_hParentWindow().
/// @param style buttons in the low bits, 0 OK .. 5 Retry/Cancel.
/// @return the button pressed, 1 OK .. 7 No.
ODELIX_API int32_t SQL_MsgBox(const char* text, size_t textLength, int32_t style);
/// @brief The button pressed in the last message box (-1 before any).
ODELIX_API int32_t SQL_MsgBoxButton(void);
/// @brief The window that owns the library's boxes: option ODX_OPT_DIALOG_OWNER, or 0.
ODELIX_API int32_t SQL_hParentWindow(void);

///@}

/// @name Connections
/// Databases are numbered 1..2; each holds one ODBC connection. Example (C):
/// @code
///   int32_t prompt = 0;                                  /* no dialog: SQL_DRIVER_NOPROMPT */
///   const char* dsn = "DSN=essays";
///   if (!SQL_Okay(SQL_OpenDatabase(1, dsn, strlen(dsn), &prompt))) ...;
///   SQL_SetDatabaseAttribUInt(1, 102, 0);                /* SQL_ATTR_AUTOCOMMIT off */
///   ...                                                  /* statements */
///   SQL_EndTransaction(1, 0);                            /* commit (1 rolls back) */
///   SQL_CloseDatabase(1);
/// @endcode
///@{
/// @brief Connects database number `database` (SQLDriverConnect).
/// @param connect, connectLength the connection string, e.g. "DSN=essays" or
/// "Driver=SQLite3;Database=/path/essays.db".
/// @param prompt the driver-completion mode (0 no prompt .. 3), only read.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack. Errors:
/// ODX_BAD_PARAMETER (number out of range), ODX_DB_NOT_CLOSED (open, without option
/// ODX_OPT_AUTO_CLOSE_DATABASE). prompt: ODBC driver-completion mode 0..3, only read.
ODELIX_API int32_t SQL_OpenDatabase(int32_t database, const char* connect, size_t connectLength,
                                    int32_t* prompt);
/// @brief The first step of SQL_OpenDatabase alone: allocates the connection handle.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_OpenDatabase1(int32_t database);
/// @brief The second step of SQL_OpenDatabase alone: connects the allocated handle.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_OpenDatabase2(int32_t database, const char* connect, size_t connectLength,
                                     int32_t* prompt);
/// @brief Closes a database's statements and disconnects it.
/// @param database the number, or -1 for every database.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_CloseDatabase(int32_t database);  // -1 closes all
/// @brief Whether a database is connected.
/// @return ODX_TRUE or ODX_FALSE (ODX_BAD_PARAMETER recorded for a bad number).
ODELIX_API int32_t SQL_DatabaseIsOpen(int32_t database);
/// @brief A connection attribute (SQLGetConnectAttr) as its bytes.
/// @return a new text; empty on failure (recorded).
ODELIX_API char* SQL_DatabaseAttribStr(int32_t database, int32_t attribute, size_t* length);
/// @brief A connection attribute as a number (a 4- or 2-byte value read little-endian).
ODELIX_API uint32_t SQL_DatabaseAttribUInt(int32_t database, int32_t attribute);
/// @brief Sets a connection attribute: SQL_ATTR_AUTOCOMMIT (102), SQL_ATTR_TRACE (104) or
/// SQL_ATTR_ODBC_CURSORS (110).
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack. Accepts
/// SQL_ATTR_AUTOCOMMIT (102), SQL_ATTR_TRACE (104) and SQL_ATTR_ODBC_CURSORS (110).
ODELIX_API int32_t SQL_SetDatabaseAttribUInt(int32_t database, int32_t attribute, uint32_t value);
/// @brief Whether the driver offers an ODBC function (SQLGetFunctions).
/// @param function an SQL_API_* number.
/// @return ODX_TRUE or ODX_FALSE.
ODELIX_API int32_t SQL_FunctionAvailable(int32_t database, int32_t function);
/// @brief Ends the database's transaction (with autocommit off).
/// @param completionType 0 commits, 1 rolls back.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack. completionType: 0
/// commits, 1 rolls back (with autocommit off).
ODELIX_API int32_t SQL_EndTransaction(int32_t database, int32_t completionType);
/// Short form of SQL_OpenDatabase on the current database, with option ODX_OPT_OPEN_DB_COMPLETION
/// as the prompt.
ODELIX_API int32_t SQL_OpenDB(const char* connect, size_t connectLength);
/// Short form of SQL_CloseDatabase on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_CloseDB(void);
/// Short form of SQL_DatabaseIsOpen on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_DBIsOpen(void);
/// Short form of SQL_DatabaseAttribStr on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API char* SQL_DBAttribStr(int32_t attribute, size_t* length);
/// Short form of SQL_DatabaseAttribUInt on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API uint32_t SQL_DBAttribUInt(int32_t attribute);
/// Short form of SQL_SetDatabaseAttribUInt on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_SetDBAttribUInt(int32_t attribute, uint32_t value);
/// Short form of SQL_FunctionAvailable on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_FuncAvail(int32_t function);
/// Short form of SQL_EndTransaction on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_EndTran(int32_t completionType);

///@}

/// @name Statements
/// Statements are numbered 0..2 per database; SQL_Statement opens one when needed. An UPDATE
/// or DELETE that touches no row returns ODX_NO_DATA (100), which is no failure. Example (C):
/// @code
///   const char* sql = "UPDATE trainsize SET g1 = g1 + 1";
///   int32_t rc = SQL_Statement(1, 1, ODX_EXECUTE_DIRECT, sql, strlen(sql));
///   if (rc == ODX_NO_DATA) puts("no row changed");
///   else if (!SQL_Okay(rc)) ...;                         /* the error stack says why */
///   else printf("%d rows\n", SQL_ResultRowCount(1, 1));
/// @endcode
///@{
/// @brief Prepares or runs SQL on a statement number, opening the statement (and, with option
/// ODX_OPT_AUTO_OPEN_DATABASE, the database) when needed.
/// @param action ODX_PREPARE, ODX_EXECUTE_PREPARED (sql empty or the prepared text) or
/// ODX_EXECUTE_DIRECT.
/// @param sql, sqlLength the statement text.
/// With option ODX_OPT_AUTO_BIND on, every result column is bound after a successful execution.
/// @return 0 success, 100 (ODX_NO_DATA) for a change that touched no row, -1 failure (recorded), or
/// a library error code. action: 1 prepare, 2 execute the prepared statement, 3 execute
/// immediately.
ODELIX_API int32_t SQL_Statement(int32_t database, int32_t statement, int32_t action,
                                 const char* sql, size_t sqlLength);
/// @brief Allocates a statement handle with the statement modes applied.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack. Errors:
/// ODX_DB_NOT_OPEN, ODX_STMT_NOT_CLOSED.
ODELIX_API int32_t SQL_OpenStatement(int32_t database, int32_t statement);
/// @brief Closes a statement and empties its column slots.
/// @param statement the number, or -1 for every statement of the database.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack. Errors:
/// ODX_DB_NOT_OPEN, ODX_STMT_NOT_OPEN.
ODELIX_API int32_t SQL_CloseStatement(int32_t database, int32_t statement);  // -1 closes all
/// Stops the statement that another thread is running on (database, statement), -1 for every
/// database or statement, by ODBC's SQLCancel: that thread's call then fails (SQLSTATE HY008,
/// operation cancelled) and records the failure. The one export that may be called from any
/// thread, a signal's watcher among them (never from a signal handler itself); it records
/// nothing and writes no trace. Returns 0, -1 when a driver refused, ODX_BAD_PARAMETER for a
/// number out of range. Only a statement inside SQL_Statement's execution is cancelled; one
/// that is not executing (its rows being fetched, or idle) is left as it is.
ODELIX_API int32_t SQL_CancelStatement(int32_t database, int32_t statement);
/// @brief Whether a statement handle is held.
/// @return ODX_TRUE or ODX_FALSE.
/// Stops the statement that another thread is running on (database, statement), -1 for every
/// database or statement, by ODBC's SQLCancel: that thread's call then fails (SQLSTATE HY008,
/// operation cancelled) and records the failure. The one export that may be called from any
/// thread, a signal's watcher among them (never from a signal handler itself); it records
/// nothing and writes no trace. Returns 0, -1 when a driver refused, ODX_BAD_PARAMETER for a
/// number out of range. Only a statement inside SQL_Statement's execution is cancelled; one
/// that is not executing (its rows being fetched, or idle) is left as it is.
ODELIX_API int32_t SQL_StatementIsOpen(int32_t database, int32_t statement);
/// @brief The lowest statement number 1.. of a database that is not open.
/// @return the number, or -1 when all are open or the database is closed.
ODELIX_API int32_t SQL_NewStatementNumber(int32_t database);
/// @brief Stores the mode (statement attribute -2..12) that the statement gets when it next opens,
/// e.g. SQL_ATTR_MAX_ROWS (1).
/// @param value the attribute's value (0 gives the driver's default).
/// @return 0, ODX_ADVISORY when the statement is open (the mode waits for its next opening),
/// ODX_BAD_PARAMETER. Statement modes (attributes -2..12) are applied when the statement next
/// opens.
ODELIX_API int32_t SQL_StatementMode(int32_t database, int32_t statement, int32_t attribute,
                                     uint32_t value);
/// @brief Gives statements the default modes (options ODX_OPT_STATEMENT_MODES + a).
/// @param database, statement -1 for all.
/// @return 0 or ODX_BAD_PARAMETER.
ODELIX_API int32_t SQL_ResetStatementMode(int32_t database, int32_t statement);
/// @brief A statement attribute of an open statement (SQLGetStmtAttr).
/// @return its value; 0 on failure (recorded).
ODELIX_API uint32_t SQL_StatementAttrib(int32_t database, int32_t statement, int32_t attribute);
/// @brief Sets an attribute (0..12) of an open statement (SQLSetStmtAttr).
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_SetStatementAttrib(int32_t database, int32_t statement, int32_t attribute,
                                          uint32_t value);
/// @brief The driver's form of an SQL text (SQLNativeSql).
/// @return a new text; empty on failure (recorded).
ODELIX_API char* SQL_StatementNativeSyntax(int32_t database, const char* sql, size_t sqlLength,
                                           size_t* length);
/// @brief About an open statement: info 1 its SQL as last prepared or run, 2 that SQL in the
/// driver's form.
/// @return a new text.
ODELIX_API char* SQL_StatementInfoStr(int32_t database, int32_t statement, int32_t info,
                                      size_t* length);
/// Short form of SQL_StatementNativeSyntax on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API char* SQL_StmtNativeSyntax(const char* sql, size_t sqlLength, size_t* length);
/// Short form of SQL_Statement on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_Stmt(int32_t action, const char* sql, size_t sqlLength);
/// Short form of SQL_OpenStatement on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_OpenStmt(void);
/// Short form of SQL_CloseStatement on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_CloseStmt(void);
/// Short form of SQL_StatementIsOpen on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_StmtIsOpen(void);
/// Short form of SQL_NewStatementNumber on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_NewStmtNumber(void);
/// Short form of SQL_StatementAttrib on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API uint32_t SQL_StmtAttrib(int32_t attribute);
/// Short form of SQL_SetStatementAttrib on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_SetStmtAttrib(int32_t attribute, uint32_t value);
/// Short form of SQL_StatementInfoStr on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API char* SQL_StmtInfoStr(int32_t info, size_t* length);
/// Short form of SQL_StatementMode on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_StmtMode(int32_t attribute, uint32_t value);
/// Short form of SQL_ResetStatementMode on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResetStmtMode(void);

/// @brief Binds parameter `parameter` (1..) of a prepared statement column-wise to the caller's
/// array (SQLBindParameter).
/// @param cType, sqlType ODBC's SQL_C_* and SQL_* codes.
/// @param columnSize the longest text.
/// @param buffer the values, `element` bytes each.
/// @param lengths each value's byte length or -1 (SQL_NULL_DATA); null for fixed-size types.
/// The arrays stay the caller's and must stay in place until the execute.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack. Parameters of a
/// prepared statement (action 1), sent by the next execute (action 2). Each parameter 1.. is bound
/// column-wise to the caller's array: `element` bytes a value in `buffer`, each value's byte length
/// (or -1, SQL_NULL_DATA) in `lengths` (null for fixed-size types); cType and sqlType are ODBC's
/// SQL_C_* and SQL_* type codes, columnSize the longest text. SQL_ParameterSets sets how many
/// values of each array one execute sends (1 until it is called) and where the driver reports each
/// set's outcome (SQL_PARAM_*, may be null). The arrays must stay in place until that execute;
/// preparing again forgets them.
ODELIX_API int32_t SQL_BindParameter(int32_t database, int32_t statement, int32_t parameter,
                                     int32_t cType, int32_t sqlType, uint32_t columnSize,
                                     void* buffer, int64_t element, int64_t* lengths);
/// @brief How many sets of parameter values the next execute sends (1 until called).
/// @param statuses receives each set's SQL_PARAM_* outcome; may be null.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_ParameterSets(int32_t database, int32_t statement, uint32_t sets,
                                     uint16_t* statuses);
/// Short form of SQL_BindParameter on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_BindParam(int32_t parameter, int32_t cType, int32_t sqlType,
                                 uint32_t columnSize, void* buffer, int64_t element,
                                 int64_t* lengths);
/// Short form of SQL_ParameterSets on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_ParamSets(uint32_t sets, uint16_t* statuses);

///@}

/// @name Result columns, binding, fetching
/// After a query every column is bound to a library buffer (option ODX_OPT_AUTO_BIND); fetch
/// rows until SQL_EndOfData, then read the columns with the typed getters. Texts from
/// SQL_ResultColumnStr are whole (up to the buffer size of options ODX_OPT_CHAR_BUFFER..);
/// SQL_ResultColumnText cuts them for display (option ODX_OPT_DISPLAY_TEXT_LIMIT). Example (C):
/// @code
///   const char* sql = "SELECT vocab, w1 FROM run1";
///   if (SQL_Okay(SQL_Statement(1, 1, ODX_EXECUTE_DIRECT, sql, strlen(sql)))) {
///       while (SQL_Okay(SQL_FetchResult(1, 1, ODX_FETCH_NEXT)) && !SQL_EndOfData(1, 1)) {
///           size_t n = 0;
///           char* token = SQL_ResultColumnStr(1, 1, 1, &n);
///           printf("%.*s %d\n", (int)n, token, SQL_ResultColumnSInt(1, 1, 2));
///           SQL_FreeText(token);
///       }
///   }
/// @endcode
///@{
/// @brief Binds a result column to a library buffer sized by its type (options
/// ODX_OPT_CHAR_BUFFER..ODX_OPT_OTHER_BUFFER).
/// @param column 1.., or -1 for every column.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_AutoBindColumn(int32_t database, int32_t statement, int32_t column);
/// @brief Binds a result column to the caller's buffer and 64-bit indicator (SQLBindCol).
/// @param sqlType the SQL type the buffer holds.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack. Errors:
/// ODX_STMT_NOT_OPEN, ODX_BAD_PARAMETER. The indicator is the driver's 64-bit length/indicator
/// word.
ODELIX_API int32_t SQL_ManualBindColumn(int32_t database, int32_t statement, int32_t column,
                                        int32_t sqlType, void* buffer, int32_t bufferLength,
                                        int64_t* indicator);
/// @brief Unbinds a column.
/// @param column 1.., -1 every bound column, -2 every bound long column.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_UnbindColumn(int32_t database, int32_t statement, int32_t column);
/// @brief Fetches a row of the result into the bound columns.
/// @param row ODX_FETCH_NEXT, ODX_FETCH_FIRST, ODX_FETCH_PRIOR, ODX_FETCH_LAST, ODX_FETCH_FORWARD
/// or an absolute row n > 0.
/// @return 0, ODX_NO_DATA (100) past the last row, -1 failure (recorded).
/// row: 0 next, -1 first, -2 prior, -3 last, n > 0 absolute, -4 plain forward fetch.
ODELIX_API int32_t SQL_FetchResult(int32_t database, int32_t statement, int32_t row);
/// @brief Whether the last fetch went past the last row.
/// @return ODX_TRUE or ODX_FALSE (ODX_TRUE for a closed statement, recorded).
ODELIX_API int32_t SQL_EndOfData(int32_t database, int32_t statement);
/// @brief A bound column's bytes, as the driver gave them (texts whole, up to the buffer's size).
/// @return a new text; empty for null or an unbound column.
ODELIX_API char* SQL_ResultColumnStr(int32_t database, int32_t statement, int32_t column,
                                     size_t* length);
/// @brief A bound column as a 32-bit integer.
/// @return the value; 0 for null.
ODELIX_API int32_t SQL_ResultColumnSInt(int32_t database, int32_t statement, int32_t column);
/// @brief A bound column as an unsigned 32-bit integer.
ODELIX_API uint32_t SQL_ResultColumnUInt(int32_t database, int32_t statement, int32_t column);
/// @brief A bound column as a double.
ODELIX_API double SQL_ResultColumnFloat(int32_t database, int32_t statement, int32_t column);
/// @brief A 64-bit integer column: its 8 bytes, low byte first; a smaller integer column as decimal
/// text.
/// @return a new text.
ODELIX_API char* SQL_ResultColumnBInt(int32_t database, int32_t statement, int32_t column,
                                      size_t* length);
/// @brief A column for display: cut to option ODX_OPT_DISPLAY_TEXT_LIMIT characters (the last three
/// "..."), bytes outside the visible range written "[ CHR$(n) ]".
/// @param column 1.., or -1: every column on one line, texts in double quotes, separated by text
/// option 9.
/// @return a new text; "[not bound]" beyond the last column.
/// column -1: every column in one line, laid out by text option 9.
ODELIX_API char* SQL_ResultColumnText(int32_t database, int32_t statement, int32_t column,
                                      size_t* length);
/// @brief The next chunk (option ODX_OPT_LONG_COLUMN_CHUNK bytes) of an unbound long column
/// (SQLGetData); call until SQL_ResultColumnMore is false.
/// @return a new text.
ODELIX_API char* SQL_LongResultColumn(int32_t database, int32_t statement, int32_t column,
                                      size_t* length);
/// @brief The column's length/indicator word (SQL_NULL_DATA -1, SQL_NO_TOTAL -4).
ODELIX_API int32_t SQL_ResultColumnInd(int32_t database, int32_t statement, int32_t column);
/// @brief Whether the column is null.
/// @return ODX_TRUE or ODX_FALSE.
ODELIX_API int32_t SQL_ResultColumnNull(int32_t database, int32_t statement, int32_t column);
/// @brief Whether the column holds more than its buffer took (its text is cut).
/// @return ODX_TRUE or ODX_FALSE.
ODELIX_API int32_t SQL_ResultColumnMore(int32_t database, int32_t statement, int32_t column);
/// @brief The SQL type the column is bound as (0 when not bound, recorded).
ODELIX_API int32_t SQL_ResultColumnType(int32_t database, int32_t statement, int32_t column);
/// @brief The size of the column's buffer.
ODELIX_API int32_t SQL_ResultColumnSize(int32_t database, int32_t statement, int32_t column);
/// @brief The length of the column's value in bytes.
ODELIX_API int32_t SQL_ResultColumnLen(int32_t database, int32_t statement, int32_t column);
/// @brief The number of columns of the result (SQLNumResultCols).
/// @return the count; 0 on failure.
ODELIX_API int32_t SQL_ResultColumnCount(int32_t database, int32_t statement);
/// @brief The rows the last change touched (SQLRowCount); drivers differ for a query.
ODELIX_API int32_t SQL_ResultRowCount(int32_t database, int32_t statement);
/// @brief A column attribute as text (SQLColAttribute), e.g. ODX_COL_NAME, ODX_COL_LABEL.
/// @return a new text; empty on failure.
ODELIX_API char* SQL_ResultColumnInfoStr(int32_t database, int32_t statement, int32_t column,
                                         int32_t field, size_t* length);
/// @brief A numeric column attribute, e.g. ODX_COL_TYPE, ODX_COL_DISPLAY_SIZE.
/// @return the value; 0 on failure.
ODELIX_API int32_t SQL_ResultColumnInfoSInt(int32_t database, int32_t statement, int32_t column,
                                            int32_t field);
/// @brief The first column whose label equals the name (case ignored).
/// @return the column number, or -1.
ODELIX_API int32_t SQL_ResultColumnNumber(int32_t database, int32_t statement, const char* name,
                                          size_t nameLength);
/// @brief A text cut as SQL_ResultColumnText cuts it: longer than option
/// ODX_OPT_DISPLAY_TEXT_LIMIT, its first limit - 3 characters and "...".
/// @return a new text.
ODELIX_API char* SQL_LimitTextLength(const char* text, size_t textLength, size_t* length);
/// Short form of SQL_ResultColumnCount on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColCount(void);
/// Short form of SQL_ResultRowCount on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_ResRowCount(void);
/// Short form of SQL_ResultColumnInfoStr on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API char* SQL_ResColInfoStr(int32_t column, int32_t field, size_t* length);
/// Short form of SQL_ResultColumnInfoSInt on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColInfoSInt(int32_t column, int32_t field);
/// Short form of SQL_ResultColumnNumber on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColNumber(const char* name, size_t nameLength);
/// Short form of SQL_ManualBindColumn on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ManualBindCol(int32_t column, int32_t sqlType, void* buffer,
                                     int32_t bufferLength, int64_t* indicator);
/// Short form of SQL_AutoBindColumn on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_AutoBindCol(int32_t column);
/// Short form of SQL_UnbindColumn on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_UnbindCol(int32_t column);
/// Short form of SQL_FetchResult on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_Fetch(int32_t row);
/// Short form of SQL_EndOfData on the current database and statement (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_Eod(void);
/// Short form of SQL_ResultColumnStr on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API char* SQL_ResColStr(int32_t column, size_t* length);
/// Short form of SQL_ResultColumnSInt on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColSInt(int32_t column);
/// Short form of SQL_ResultColumnUInt on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API uint32_t SQL_ResColUInt(int32_t column);
/// Short form of SQL_ResultColumnBInt on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API char* SQL_ResColBInt(int32_t column, size_t* length);
/// Short form of SQL_ResultColumnFloat on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API double SQL_ResColFloat(int32_t column);
/// Short form of SQL_ResultColumnText on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API char* SQL_ResColText(int32_t column, size_t* length);
/// Short form of SQL_ResultColumnInd on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColInd(int32_t column);
/// Short form of SQL_ResultColumnNull on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColNull(int32_t column);
/// Short form of SQL_ResultColumnMore on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColMore(int32_t column);
/// Short form of SQL_ResultColumnType on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColType(int32_t column);
/// Short form of SQL_ResultColumnSize on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColSize(int32_t column);
/// Short form of SQL_ResultColumnLen on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API int32_t SQL_ResColLen(int32_t column);
/// Short form of SQL_LongResultColumn on the current database and statement (SQL_UseDB,
/// SQL_UseStmt).
ODELIX_API char* SQL_LongResCol(int32_t column, size_t* length);

///@}

/// @name Catalog and driver information
/// The tables and columns of a database, loaded once from SQLTables and SQLColumns, and
/// SQLGetInfo's answers. Example (C):
/// @code
///   for (int32_t t = 1; t <= SQL_TableCount(1); ++t) {
///       char* name = SQL_TableInfoStr(1, t, ODX_TABLE_NAME, NULL);
///       printf("%s: %d columns\n", name, SQL_TableColumnCount(1, t));
///       SQL_FreeText(name);
///   }
/// @endcode
///@{
/// @brief Driver and data-source information (SQLGetInfo), as bytes.
/// @param infoType an SQL_* information type, or -1 the completed connection string, -2 the table
/// count, -3 the DSN file, -4 the table block's length.
/// @return a new text; empty on failure (recorded).
/// Info types -1 final connection string, -2 table count, -3 DSN file name, -4 block length.
ODELIX_API char* SQL_DatabaseInfoStr(int32_t database, int32_t infoType, size_t* length);
/// @brief SQL_DatabaseInfoStr read as a number.
ODELIX_API uint32_t SQL_DatabaseInfoUInt(int32_t database, int32_t infoType);
/// @brief Loads the database's table list (SQLTables), at most option ODX_OPT_CATALOG_ROW_LIMIT
/// rows.
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_GetTableInfo(int32_t database);
/// @brief The number of tables, loading the list when needed.
ODELIX_API int32_t SQL_TableCount(int32_t database);
/// @brief About table 1..: info 1 its column count, ODX_TABLE_CAT .. ODX_TABLE_REMARKS the
/// SQLTables fields.
/// @return a new text.
/// info 1..20 slots (1 column count), 21..25 TABLE_CAT, TABLE_SCHEM, TABLE_NAME, TABLE_TYPE,
/// REMARKS.
ODELIX_API char* SQL_TableInfoStr(int32_t database, int32_t table, int32_t info, size_t* length);
/// @brief SQL_TableInfoStr as a number.
ODELIX_API int32_t SQL_TableInfoSInt(int32_t database, int32_t table, int32_t info);
/// @brief The first table whose name and type equal those given (an empty one matches any).
/// @return its number, or -1.
ODELIX_API int32_t SQL_TableNumber(int32_t database, const char* name, size_t nameLength,
                                   const char* type, size_t typeLength);
/// @brief Loads a table's column list (SQLColumns).
/// @return 0 (SQL_SUCCESS; 1 with information unless option ODX_OPT_INFO_AS_SUCCESS), -1 on
/// failure, or a library error code (ODX_*); the failure is on the error stack.
ODELIX_API int32_t SQL_GetTableColumns(int32_t database, int32_t table);
/// @brief The number of a table's columns, loading them when needed.
ODELIX_API int32_t SQL_TableColumnCount(int32_t database, int32_t table);
/// @brief About a table's column: info 102 + the SQLColumns field (ODX_TABCOL_COLUMN_NAME,
/// ODX_TABCOL_DATA_TYPE, ...).
/// @return a new text; empty, ODX_BAD_PARAMETER recorded, for info outside 100..134.
/// info 103..120: the SQLColumns fields (106 COLUMN_NAME, 107 DATA_TYPE).
ODELIX_API char* SQL_TableColumnInfoStr(int32_t database, int32_t table, int32_t column,
                                        int32_t info, size_t* length);
/// @brief SQL_TableColumnInfoStr as a number.
ODELIX_API int32_t SQL_TableColumnInfoSInt(int32_t database, int32_t table, int32_t column,
                                           int32_t info);
/// @brief The first column of a table whose name equals the one given (case ignored).
/// @return its number, or -1.
ODELIX_API int32_t SQL_TableColumnNumber(int32_t database, int32_t table, const char* name,
                                         size_t nameLength);
/// Short form of SQL_DatabaseInfoStr on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API char* SQL_DBInfoStr(int32_t infoType, size_t* length);
/// Short form of SQL_DatabaseInfoUInt on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API uint32_t SQL_DBInfoUInt(int32_t infoType);
/// Short form of SQL_TableCount on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_TblCount(void);
/// Short form of SQL_GetTableInfo on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_GetTblInfo(void);
/// Short form of SQL_TableInfoStr on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API char* SQL_TblInfoStr(int32_t table, int32_t info, size_t* length);
/// Short form of SQL_TableInfoSInt on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_TblInfoSInt(int32_t table, int32_t info);
/// Short form of SQL_TableNumber on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_TblNumber(const char* name, size_t nameLength, const char* type,
                                 size_t typeLength);
/// Short form of SQL_GetTableColumns on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_GetTblCols(int32_t table);
/// Short form of SQL_TableColumnNumber on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_TblColNumber(int32_t table, const char* name, size_t nameLength);
/// Short form of SQL_TableColumnInfoStr on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API char* SQL_TblColInfoStr(int32_t table, int32_t column, int32_t info, size_t* length);
/// Short form of SQL_TableColumnInfoSInt on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_TblColInfoSInt(int32_t table, int32_t column, int32_t info);
/// Short form of SQL_TableColumnCount on the current database (SQL_UseDB, SQL_UseStmt).
ODELIX_API int32_t SQL_TblColCount(int32_t table);

///@}

#ifdef __cplusplus
#include <string>

#ifdef ODELIX_INTERNAL
// Inside the library: the implementations the C exports call.
int32_t SQL_SetOptionStr(int32_t option, std::string text);
// Overloads cannot differ by return type alone. What separates this form from the C export is the
// missing length pointer: SQL_OptionStr(19) picks the std::string form, SQL_OptionStr(19, &n) the
// exported one. A new text export therefore needs its length parameter even when it has no other.
std::string SQL_OptionStr(int32_t option);
int32_t SQL_ErrorSimulate(int32_t database, int32_t statement, int32_t column,
                          std::string functionName, int32_t errorNumber, std::string sqlState,
                          int32_t nativeCode, std::string text);
std::string SQL_ErrorStr(int32_t index, int32_t field);
// With no arguments left, the absent length pointer is the one thing that selects this form over
// the export.
std::string SQL_ErrorFuncName();
std::string SQL_State();
std::string SQL_ErrorText();
std::string SQL_ErrorTime();
std::string SQL_ErrorQuickOne();
std::string SQL_ErrorQuickAll();
std::string SQL_ErrorIgnore(int32_t database, int32_t statement, std::string states);
// Defined in trace.cpp, where a catch-all handler turns exceptions into a return value. The inline
// wrapper of the same signature further down would be a second definition of it, so library
// sources must define ODELIX_INTERNAL before they include this header.
int32_t SQL_TraceStr(std::string text);
std::string SQL_Text(std::string text);
std::string SQL_Binary(std::string text);
std::string SQL_TextDateTime(std::string buffer, int32_t first, int32_t last);
std::string SQL_TextDate(std::string buffer);
std::string SQL_TextTime(std::string buffer);
std::string SQL_IString(std::string text);
// fileName works both ways here: it brings the starting name in and takes the chosen one out. The
// C export splits this into the fileName input and the *chosen output, because a C caller's buffer
// could be too small for the new path.
int32_t SQL_SelectFile(std::string title, std::string& fileName, std::string folder,
                       std::string filter, std::string defaultExtension, int32_t& flags);
int32_t SQL_MsgBox(std::string text, int32_t style);
// A reference cannot stand for a null pointer, so an export that is handed a null prompt has to
// settle that before it calls this form.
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
// The indicator must be the caller's own variable passed through by reference. A local copy would
// die before the fetch that fills it.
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
// Both texts arrive as std::string and carry their own sizes, which turns the five parameters of
// the export into three.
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
    // A null result means the library ran out of memory. It must be caught before the copy, since
    // std::string may not be built from a null pointer with a length. The caller sees an empty
    // string, the same as for a text that really is empty.
    if (!text) return std::string();
    // Copies by length and not up to the first zero, so a three-byte text with a zero in the
    // middle arrives with all three bytes.
    std::string taken(text, length);
    // The buffer belongs to the library's allocator, so it goes back through SQL_FreeText and not
    // through free or delete. This must follow the copy, which reads from it.
    SQL_FreeText(text);
    return taken;
}
}  // namespace odelix_detail

// The C++ forms: texts by value as std::string, returned texts owned by the caller.
inline int32_t SQL_SetOptionStr(int32_t option, std::string text) {
    // Three arguments select the C export, so this does not call itself. The pointer stays valid
    // for the whole call because text is this function's own copy. Being inline, the wrapper is
    // compiled into the calling program: only pointers, lengths and integers cross the library
    // boundary, so caller and library need not share one std::string layout.
    return SQL_SetOptionStr(option, text.data(), text.size());
}
inline std::string SQL_OptionStr(int32_t option) {
    // Starts at 0 so that Take is given a defined length whatever the export does with it. The
    // other wrappers that return text follow these same steps.
    size_t returnedLength = 0;
    // The call needs its own statement. Written inside the argument list of Take, it would compete
    // with the read of returnedLength: the order in which arguments are evaluated is not fixed,
    // and the length could be read while it is still 0.
    char* returned = SQL_OptionStr(option, &returnedLength);
    // From here the caller owns an ordinary std::string and must not call SQL_FreeText.
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_ErrorSimulate(int32_t database, int32_t statement, int32_t column,
                                 std::string functionName, int32_t errorNumber,
                                 std::string sqlState, int32_t nativeCode, std::string text) {
    // Keep the order exact: lengths and numbers stand side by side and convert silently, so
    // swapping sqlState.size() and nativeCode would still compile.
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
    // The export takes nothing but the length pointer. Dropping the argument would pick this
    // wrapper again and recurse without end.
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
    // Result and input are separate buffers: states is freed when this function returns, the
    // returned text inside Take.
    return odelix_detail::Take(returned, returnedLength);
}
// A string literal works as the argument, but a null const char* must not be passed: building the
// std::string from it is undefined.
inline int32_t SQL_TraceStr(std::string text) {
    return SQL_TraceStr(text.data(), text.size());
}
inline std::string SQL_Text(std::string text) {
    size_t returnedLength = 0;
    char* returned = SQL_Text(text.data(), text.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
// A literal with a zero byte inside is cut at that byte when it turns into a std::string. Pass
// std::string("a\0b", 3) to keep all three bytes.
inline std::string SQL_Binary(std::string text) {
    size_t returnedLength = 0;
    char* returned = SQL_Binary(text.data(), text.size(), &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_TextDateTime(std::string buffer, int32_t first, int32_t last) {
    size_t returnedLength = 0;
    // The buffer holds bytes and not necessarily readable text, so its size is passed along and no
    // terminator is looked for.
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
    // Null and 0 are the values for "nothing came back"; Take turns them into an empty string.
    char* chosen = nullptr;
    size_t chosenLength = 0;
    // The answer is kept aside because fileName can be replaced only after the call: until then
    // the export still reads the starting name through fileName.data(). flags is passed by
    // address, so a change made in the dialog reaches the caller's variable.
    const int32_t answer =
        SQL_SelectFile(title.data(), title.size(), fileName.data(), fileName.size(), folder.data(),
                       folder.size(), filter.data(), filter.size(), defaultExtension.data(),
                       defaultExtension.size(), &flags, &chosen, &chosenLength);
    // Assigned whatever the answer is, without a look at the button. If no text came back, the
    // caller's name becomes empty, so a caller who still needs the starting name should keep a
    // copy.
    fileName = odelix_detail::Take(chosen, chosenLength);
    return answer;
}
inline int32_t SQL_MsgBox(std::string text, int32_t style) {
    return SQL_MsgBox(text.data(), text.size(), style);
}
// prompt is a non-const reference, so a literal does not compile. Declare a variable, int32_t
// prompt = 0, and pass that, even though the mode is only read.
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
    // The connection string goes over with its exact size, including semicolons and braces,
    // without being parsed or changed here.
    return SQL_OpenDB(connect.data(), connect.size());
}
inline std::string SQL_DBAttribStr(int32_t attribute) {
    size_t returnedLength = 0;
    char* returned = SQL_DBAttribStr(attribute, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_Statement(int32_t database, int32_t statement, int32_t action, std::string sql) {
    // The statement text is passed on for all actions, also for action 2, which runs what was
    // prepared before; the wrapper does not look at action.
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
// Here both forms have seven parameters, so the last argument decides: a variable, n, selects this
// wrapper, while its address, &n, or nullptr goes straight to the C export. The variable must be
// exactly an int64_t; an int does not bind to the reference.
inline int32_t SQL_ManualBindColumn(int32_t database, int32_t statement, int32_t column,
                                    int32_t sqlType, void* buffer, int32_t bufferLength,
                                    int64_t& indicator) {
    // Passes the address of the caller's own variable, not of a copy, so that variable must live
    // as long as the column stays bound.
    return SQL_ManualBindColumn(database, statement, column, sqlType, buffer, bufferLength,
                                &indicator);
}
inline std::string SQL_ResultColumnStr(int32_t database, int32_t statement, int32_t column) {
    size_t returnedLength = 0;
    char* returned = SQL_ResultColumnStr(database, statement, column, &returnedLength);
    // Take copies by length, so column data with zero bytes inside comes through whole.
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
// Returns a plain number, so there is no library buffer to free and no need for Take.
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
// As with SQL_ManualBindColumn, the parameter counts match (five each) and only the type of the
// last argument tells the two forms apart. To bind without an indicator, call the C form with
// nullptr, as a reference must name a variable.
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
    // The library's buffer and the std::string copy exist side by side until Take frees the first,
    // so a long value briefly needs about twice its size in memory.
    char* returned = SQL_LongResCol(column, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_DatabaseInfoStr(int32_t database, int32_t infoType) {
    size_t returnedLength = 0;
    // Negative info types such as -1, the final connection string, pass through unchanged; the
    // wrapper checks no range.
    char* returned = SQL_DatabaseInfoStr(database, infoType, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline std::string SQL_TableInfoStr(int32_t database, int32_t table, int32_t info) {
    size_t returnedLength = 0;
    // With info 23 the text is the TABLE_NAME of the given table, with 24 its TABLE_TYPE.
    char* returned = SQL_TableInfoStr(database, table, info, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_TableNumber(int32_t database, std::string name, std::string type) {
    // Name and type are both std::string, so the compiler cannot notice when a caller swaps them.
    return SQL_TableNumber(database, name.data(), name.size(), type.data(), type.size());
}
inline std::string SQL_TableColumnInfoStr(int32_t database, int32_t table, int32_t column,
                                          int32_t info) {
    size_t returnedLength = 0;
    // Table, column and info are all int32_t and stand next to each other, so a swapped pair
    // compiles without a warning. For table 2, column 3 and its COLUMN_NAME the order is 2, 3,
    // 106.
    char* returned = SQL_TableColumnInfoStr(database, table, column, info, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
inline int32_t SQL_TableColumnNumber(int32_t database, int32_t table, std::string name) {
    // An empty name is passed on as length 0; what it means is decided by the export and not here.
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
    // Each size must come from the same string as the pointer before it: a length taken from the
    // other string would make the export read past the end or cut the name short.
    return SQL_TblNumber(name.data(), name.size(), type.data(), type.size());
}
inline int32_t SQL_TblColNumber(int32_t table, std::string name) {
    return SQL_TblColNumber(table, name.data(), name.size());
}
inline std::string SQL_TblColInfoStr(int32_t table, int32_t column, int32_t info) {
    size_t returnedLength = 0;
    // The same info numbers from 103 to 120 as in the long form, with only the database argument
    // left out.
    char* returned = SQL_TblColInfoStr(table, column, info, &returnedLength);
    return odelix_detail::Take(returned, returnedLength);
}
#endif  // ODELIX_INTERNAL
#endif  // __cplusplus

#endif  // ODELIX_H
