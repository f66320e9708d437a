// SPDX-License-Identifier: Apache-2.0
// The C forms of the exports that take or return texts: counted byte strings in, new buffers
// out (freed by SQL_FreeText), pointers for the C++ references. Each forwards to the
// implementation with std::string arguments; no exception crosses the boundary.
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/errors.h"
#include "odelix.h"

namespace odx {
namespace {

// Lets C callers use functions whose C++ forms take and return std::string. Incoming pointer and
// length pairs become strings here, a null pointer counting as empty whatever its length, and the
// call goes to the C++ overload of the same name. Argument types and counts select that overload,
// so a wrapper does not call itself. A returned text is copied by GiveText into a malloc buffer
// that the caller then owns. If an exception arrives, number functions return the value of
// ExportFailed, and text functions report it and hand out an empty buffer.
std::string Text(const char* text, size_t length) {
    return text ? std::string(text, length) : std::string();
}

// A zero-terminated copy the caller frees with SQL_FreeText; null when memory runs out.
char* GiveText(const std::string& text, size_t* length) {
    // The extra byte holds the terminator and keeps the request above zero, so even an empty text
    // gets a real buffer. It has to be malloc, because SQL_FreeText releases with free.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    // The count excludes the terminator. It is the only reliable size when the text itself
    // contains zero bytes, and it is 0 when no buffer could be had. Callers that don't need it may
    // pass null.
    if (length) *length = copy ? text.size() : 0;
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

}  // namespace
}  // namespace odx

void SQL_FreeText(char* text) {
    // free ignores null, so the result of a failed GiveText can be passed here too. Each buffer
    // may be released only once.
    std::free(text);
}

int32_t SQL_SetOptionStr(int32_t option, const char* text, size_t textLength) try {
    // Converting with odx::Text is what selects the std::string overload. Passing text and
    // textLength on unchanged would match this function again and recurse without end.
    return SQL_SetOptionStr(option, odx::Text(text, textLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_SetOptionStr");
}

char* SQL_OptionStr(int32_t option, size_t* length) try {
    return odx::GiveText(SQL_OptionStr(option), length);
} catch (...) {
    // The void form only reports the failure. The wrapper returns a pointer, so the replacement
    // result is built separately on the next line.
    odx::ExportFailed<void>("SQL_OptionStr");
    // An empty std::string needs no allocation and GiveText answers a failed malloc with null, so
    // this line does not throw out of the handler.
    return odx::GiveText(std::string(), length);
}

int32_t SQL_ErrorSimulate(int32_t database, int32_t statement, int32_t column,
                          const char* functionName, size_t functionNameLength, int32_t errorNumber,
                          const char* sqlState, size_t sqlStateLength, int32_t nativeCode,
                          const char* text, size_t textLength) try {
    // Three texts arrive, each followed by its own length, with plain numbers between them. A new
    // parameter must keep each pointer next to its length, since mismatched lengths would still
    // compile.
    return SQL_ErrorSimulate(
        database, statement, column, odx::Text(functionName, functionNameLength), errorNumber,
        odx::Text(sqlState, sqlStateLength), nativeCode, odx::Text(text, textLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ErrorSimulate");
}

char* SQL_ErrorStr(int32_t index, int32_t field, size_t* length) try {
    return odx::GiveText(SQL_ErrorStr(index, field), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ErrorStr");
    // The caller sees a buffer holding only the terminator and a length of 0, exactly what a
    // genuinely empty field looks like.
    return odx::GiveText(std::string(), length);
}

char* SQL_ErrorFuncName(size_t* length) try {
    return odx::GiveText(SQL_ErrorFuncName(), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ErrorFuncName");
    return odx::GiveText(std::string(), length);
}

char* SQL_State(size_t* length) try { return odx::GiveText(SQL_State(), length); } catch (...) {
    odx::ExportFailed<void>("SQL_State");
    return odx::GiveText(std::string(), length);
}

char* SQL_ErrorText(size_t* length) try {
    return odx::GiveText(SQL_ErrorText(), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ErrorText");
    return odx::GiveText(std::string(), length);
}

char* SQL_ErrorTime(size_t* length) try {
    return odx::GiveText(SQL_ErrorTime(), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ErrorTime");
    return odx::GiveText(std::string(), length);
}

char* SQL_ErrorQuickOne(size_t* length) try {
    return odx::GiveText(SQL_ErrorQuickOne(), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ErrorQuickOne");
    return odx::GiveText(std::string(), length);
}

char* SQL_ErrorQuickAll(size_t* length) try {
    return odx::GiveText(SQL_ErrorQuickAll(), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ErrorQuickAll");
    return odx::GiveText(std::string(), length);
}

char* SQL_ErrorIgnore(int32_t database, int32_t statement, const char* states, size_t statesLength,
                      size_t* length) try {
    // Two lengths are in play: statesLength counts the incoming text, while length receives the
    // size of the returned one.
    return odx::GiveText(SQL_ErrorIgnore(database, statement, odx::Text(states, statesLength)),
                         length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ErrorIgnore");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_TraceStr(const char* text, size_t textLength) try {
    return SQL_TraceStr(odx::Text(text, textLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TraceStr");
}

char* SQL_Text(const char* text, size_t textLength, size_t* length) try {
    return odx::GiveText(SQL_Text(odx::Text(text, textLength)), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_Text");
    return odx::GiveText(std::string(), length);
}

char* SQL_Binary(const char* text, size_t textLength, size_t* length) try {
    // The input is taken by count and not up to the first zero byte, so zero bytes inside the data
    // reach the C++ form intact.
    return odx::GiveText(SQL_Binary(odx::Text(text, textLength)), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_Binary");
    return odx::GiveText(std::string(), length);
}

char* SQL_TextDateTime(const char* buffer, size_t bufferLength, int32_t first, int32_t last,
                       size_t* length) try {
    // Only the buffer is converted. first and last go on unchecked, so any range rule for them
    // belongs to the C++ form.
    return odx::GiveText(SQL_TextDateTime(odx::Text(buffer, bufferLength), first, last), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_TextDateTime");
    return odx::GiveText(std::string(), length);
}

char* SQL_TextDate(const char* buffer, size_t bufferLength, size_t* length) try {
    return odx::GiveText(SQL_TextDate(odx::Text(buffer, bufferLength)), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_TextDate");
    return odx::GiveText(std::string(), length);
}

char* SQL_TextTime(const char* buffer, size_t bufferLength, size_t* length) try {
    return odx::GiveText(SQL_TextTime(odx::Text(buffer, bufferLength)), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_TextTime");
    return odx::GiveText(std::string(), length);
}

char* SQL_IString(const char* text, size_t textLength, size_t* length) try {
    return odx::GiveText(SQL_IString(odx::Text(text, textLength)), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_IString");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_SelectFile(const char* title, size_t titleLength, const char* fileName,
                       size_t fileNameLength, const char* folder, size_t folderLength,
                       const char* filter, size_t filterLength, const char* defaultExtension,
                       size_t defaultExtensionLength, int32_t* flags, char** chosen,
                       size_t* chosenLength) try {
    // The C++ form takes this by reference, so it needs a real variable. A null flags pointer
    // starts it at 0, and the value that comes back is then dropped.
    int32_t flagsValue = flags ? *flags : 0;
    // Carries the name in both directions: it starts as the proposed file name and holds whatever
    // the call leaves in it. A temporary string could not be used for that.
    std::string fileNameText = odx::Text(fileName, fileNameLength);
    const int32_t answer =
        SQL_SelectFile(odx::Text(title, titleLength), fileNameText, odx::Text(folder, folderLength),
                       odx::Text(filter, filterLength),
                       odx::Text(defaultExtension, defaultExtensionLength), flagsValue);
    // Written only after the call has returned normally. If it throws, the caller's flags keep
    // their old value.
    if (flags) *flags = flagsValue;
    // The buffer is handed over whatever the answer is, so the caller must free it after a
    // cancelled choice as well. With a null chosen no buffer is made and chosenLength is not
    // touched.
    if (chosen) *chosen = odx::GiveText(fileNameText, chosenLength);
    return answer;
} catch (...) {
    // Nothing is stored in chosen on this path unless the exception came after that assignment, so
    // a caller should set its pointer to null before the call.
    return odx::ExportFailed<int32_t>("SQL_SelectFile");
}

int32_t SQL_MsgBox(const char* text, size_t textLength, int32_t style) try {
    return SQL_MsgBox(odx::Text(text, textLength), style);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_MsgBox");
}

int32_t SQL_OpenDatabase(int32_t database, const char* connect, size_t connectLength,
                         int32_t* prompt) try {
    // Works as input and output through a local copy. A null prompt is taken as 0, and the updated
    // value has nowhere to go.
    int32_t promptValue = prompt ? *prompt : 0;
    const int32_t result =
        SQL_OpenDatabase(database, odx::Text(connect, connectLength), promptValue);
    // Happens for error results too, since a failure reported by return code still reaches this
    // line. Only an exception skips it.
    if (prompt) *prompt = promptValue;
    return result;
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OpenDatabase");
}

int32_t SQL_OpenDatabase2(int32_t database, const char* connect, size_t connectLength,
                          int32_t* prompt) try {
    int32_t promptValue = prompt ? *prompt : 0;
    const int32_t result =
        SQL_OpenDatabase2(database, odx::Text(connect, connectLength), promptValue);
    // The same copy back as in SQL_OpenDatabase, so both exports treat the caller's prompt alike.
    if (prompt) *prompt = promptValue;
    return result;
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OpenDatabase2");
}

char* SQL_DatabaseAttribStr(int32_t database, int32_t attribute, size_t* length) try {
    return odx::GiveText(SQL_DatabaseAttribStr(database, attribute), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_DatabaseAttribStr");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_OpenDB(const char* connect, size_t connectLength) try {
    return SQL_OpenDB(odx::Text(connect, connectLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_OpenDB");
}

char* SQL_DBAttribStr(int32_t attribute, size_t* length) try {
    return odx::GiveText(SQL_DBAttribStr(attribute), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_DBAttribStr");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_Statement(int32_t database, int32_t statement, int32_t action, const char* sql,
                      size_t sqlLength) try {
    // A null sql pointer reaches the C++ form as empty text, so that form cannot tell it from a
    // text of length 0.
    return SQL_Statement(database, statement, action, odx::Text(sql, sqlLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Statement");
}

char* SQL_StatementNativeSyntax(int32_t database, const char* sql, size_t sqlLength,
                                size_t* length) try {
    return odx::GiveText(SQL_StatementNativeSyntax(database, odx::Text(sql, sqlLength)), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_StatementNativeSyntax");
    return odx::GiveText(std::string(), length);
}

char* SQL_StatementInfoStr(int32_t database, int32_t statement, int32_t info, size_t* length) try {
    // All three numbers are int32_t, so the compiler would accept them in the wrong order. Keep
    // database, statement and info in this sequence.
    return odx::GiveText(SQL_StatementInfoStr(database, statement, info), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_StatementInfoStr");
    return odx::GiveText(std::string(), length);
}

char* SQL_StmtNativeSyntax(const char* sql, size_t sqlLength, size_t* length) try {
    return odx::GiveText(SQL_StmtNativeSyntax(odx::Text(sql, sqlLength)), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_StmtNativeSyntax");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_Stmt(int32_t action, const char* sql, size_t sqlLength) try {
    return SQL_Stmt(action, odx::Text(sql, sqlLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_Stmt");
}

char* SQL_StmtInfoStr(int32_t info, size_t* length) try {
    return odx::GiveText(SQL_StmtInfoStr(info), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_StmtInfoStr");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_ManualBindColumn(int32_t database, int32_t statement, int32_t column, int32_t sqlType,
                             void* buffer, int32_t bufferLength, int64_t* indicator) try {
    // The C++ form takes a reference, and a null pointer cannot be turned into one, so null is
    // refused first. The error is recorded with -1 for database, statement and column, not with
    // the numbers passed in.
    if (!indicator) return odx::RecordError(-1, -1, -1, ODX_BAD_PARAMETER, "SQL_ManualBindColumn");
    // The reference is bound to the caller's own variable, not to a local copy as with prompt.
    // ODBC writes the indicator of a bound column during a later fetch, when a local would no
    // longer exist.
    return SQL_ManualBindColumn(database, statement, column, sqlType, buffer, bufferLength,
                                *indicator);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ManualBindColumn");
}

char* SQL_ResultColumnStr(int32_t database, int32_t statement, int32_t column, size_t* length) try {
    return odx::GiveText(SQL_ResultColumnStr(database, statement, column), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ResultColumnStr");
    return odx::GiveText(std::string(), length);
}

char* SQL_ResultColumnBInt(int32_t database, int32_t statement, int32_t column,
                           size_t* length) try {
    // The number travels as text, so the result is a buffer to be freed like the others and not an
    // int64_t.
    return odx::GiveText(SQL_ResultColumnBInt(database, statement, column), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ResultColumnBInt");
    return odx::GiveText(std::string(), length);
}

char* SQL_ResultColumnText(int32_t database, int32_t statement, int32_t column,
                           size_t* length) try {
    return odx::GiveText(SQL_ResultColumnText(database, statement, column), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ResultColumnText");
    return odx::GiveText(std::string(), length);
}

char* SQL_LongResultColumn(int32_t database, int32_t statement, int32_t column,
                           size_t* length) try {
    // For a moment the value exists twice, in the returned string and in the malloc copy. With
    // very large data the second allocation can fail, and the caller then gets null with a length
    // of 0.
    return odx::GiveText(SQL_LongResultColumn(database, statement, column), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_LongResultColumn");
    return odx::GiveText(std::string(), length);
}

char* SQL_ResultColumnInfoStr(int32_t database, int32_t statement, int32_t column, int32_t field,
                              size_t* length) try {
    return odx::GiveText(SQL_ResultColumnInfoStr(database, statement, column, field), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ResultColumnInfoStr");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_ResultColumnNumber(int32_t database, int32_t statement, const char* name,
                               size_t nameLength) try {
    return SQL_ResultColumnNumber(database, statement, odx::Text(name, nameLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResultColumnNumber");
}

char* SQL_LimitTextLength(const char* text, size_t textLength, size_t* length) try {
    // The result is always a new buffer, even if the text comes back unchanged. The input still
    // belongs to the caller.
    return odx::GiveText(SQL_LimitTextLength(odx::Text(text, textLength)), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_LimitTextLength");
    return odx::GiveText(std::string(), length);
}

char* SQL_ResColInfoStr(int32_t column, int32_t field, size_t* length) try {
    return odx::GiveText(SQL_ResColInfoStr(column, field), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ResColInfoStr");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_ResColNumber(const char* name, size_t nameLength) try {
    return SQL_ResColNumber(odx::Text(name, nameLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ResColNumber");
}

int32_t SQL_ManualBindCol(int32_t column, int32_t sqlType, void* buffer, int32_t bufferLength,
                          int64_t* indicator) try {
    // Repeats the null check of SQL_ManualBindColumn instead of relying on it, because the
    // dereference already happens in this call. The error carries the name of the short form.
    if (!indicator) return odx::RecordError(-1, -1, -1, ODX_BAD_PARAMETER, "SQL_ManualBindCol");
    return SQL_ManualBindCol(column, sqlType, buffer, bufferLength, *indicator);
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_ManualBindCol");
}

char* SQL_ResColStr(int32_t column, size_t* length) try {
    return odx::GiveText(SQL_ResColStr(column), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ResColStr");
    return odx::GiveText(std::string(), length);
}

char* SQL_ResColBInt(int32_t column, size_t* length) try {
    return odx::GiveText(SQL_ResColBInt(column), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ResColBInt");
    return odx::GiveText(std::string(), length);
}

char* SQL_ResColText(int32_t column, size_t* length) try {
    // The short form names only the column; database and statement are not passed, so the result
    // depends on the numbers current at the time of the call.
    return odx::GiveText(SQL_ResColText(column), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_ResColText");
    return odx::GiveText(std::string(), length);
}

char* SQL_LongResCol(int32_t column, size_t* length) try {
    return odx::GiveText(SQL_LongResCol(column), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_LongResCol");
    return odx::GiveText(std::string(), length);
}

char* SQL_DatabaseInfoStr(int32_t database, int32_t infoType, size_t* length) try {
    return odx::GiveText(SQL_DatabaseInfoStr(database, infoType), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_DatabaseInfoStr");
    return odx::GiveText(std::string(), length);
}

char* SQL_TableInfoStr(int32_t database, int32_t table, int32_t info, size_t* length) try {
    return odx::GiveText(SQL_TableInfoStr(database, table, info), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_TableInfoStr");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_TableNumber(int32_t database, const char* name, size_t nameLength, const char* type,
                        size_t typeLength) try {
    // Name and type are both strings once converted, so swapping them would compile and simply
    // search for the wrong thing. A null type arrives as empty text.
    return SQL_TableNumber(database, odx::Text(name, nameLength), odx::Text(type, typeLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TableNumber");
}

char* SQL_TableColumnInfoStr(int32_t database, int32_t table, int32_t column, int32_t info,
                             size_t* length) try {
    return odx::GiveText(SQL_TableColumnInfoStr(database, table, column, info), length);
} catch (...) {
    // The quoted name has to match the export it stands in, since it is what ExportFailed is given
    // to identify the failing call.
    odx::ExportFailed<void>("SQL_TableColumnInfoStr");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_TableColumnNumber(int32_t database, int32_t table, const char* name,
                              size_t nameLength) try {
    return SQL_TableColumnNumber(database, table, odx::Text(name, nameLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TableColumnNumber");
}

char* SQL_DBInfoStr(int32_t infoType, size_t* length) try {
    return odx::GiveText(SQL_DBInfoStr(infoType), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_DBInfoStr");
    return odx::GiveText(std::string(), length);
}

char* SQL_TblInfoStr(int32_t table, int32_t info, size_t* length) try {
    return odx::GiveText(SQL_TblInfoStr(table, info), length);
} catch (...) {
    odx::ExportFailed<void>("SQL_TblInfoStr");
    return odx::GiveText(std::string(), length);
}

int32_t SQL_TblNumber(const char* name, size_t nameLength, const char* type,
                      size_t typeLength) try {
    // If building the second string runs out of memory, the first is released during unwinding and
    // the handler below turns the exception into a return value.
    return SQL_TblNumber(odx::Text(name, nameLength), odx::Text(type, typeLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TblNumber");
}

int32_t SQL_TblColNumber(int32_t table, const char* name, size_t nameLength) try {
    return SQL_TblColNumber(table, odx::Text(name, nameLength));
} catch (...) {
    return odx::ExportFailed<int32_t>("SQL_TblColNumber");
}

char* SQL_TblColInfoStr(int32_t table, int32_t column, int32_t info, size_t* length) try {
    return odx::GiveText(SQL_TblColInfoStr(table, column, info), length);
} catch (...) {
    // The handler of a function try block can still use the parameters but no locals of the body,
    // which is why length is available for the empty result.
    odx::ExportFailed<void>("SQL_TblColInfoStr");
    return odx::GiveText(std::string(), length);
}
