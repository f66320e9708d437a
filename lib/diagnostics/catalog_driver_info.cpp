// SPDX-License-Identifier: Apache-2.0
// Driver information (SQLGetInfo) and the library's own information types about a database.
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>

#include "core/state.h"
#include "diagnostics/errors.h"
#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/call_trace.h"
#include "statements/numeric_text.h"

using namespace odx;

namespace {

// Copies the number as raw bytes in the machine's own order, not as digits, the form in which
// SQLGetInfo delivers its 32-bit answers. On a little-endian machine 5 becomes 05 00 00 00.
std::string FourBytes(uint32_t value) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &value, 4);
    return s;
}

std::string InfoTail(int32_t info) {
    return ", Info Type " + std::to_string(info);
}

}  // namespace

std::string SQL_DatabaseInfoStr(int32_t database, int32_t infoType) try {
    EnterDbWith("SQL_DatabaseInfoStr", database, InfoTail(infoType));
    const Database* db = Db(database);
    if (!db || database < 1 || db->handle == SQL_NULL_HDBC) {
        RecordError(database, -1, -1, kCheckDbOpen, "SQL_DatabaseInfoStr");
        return TraceLeaveText("");
    }
    // The library's own types are negative and must be answered before the range check below,
    // which refuses negative numbers.
    switch (infoType) {
        // SQLGetInfo answers these with handles, which never leave the library.
        case SQL_DRIVER_HDBC:
        case SQL_DRIVER_HENV:
        case SQL_DRIVER_HSTMT:
        case SQL_DRIVER_HDESC:
            RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_DatabaseInfoStr");
            return TraceLeaveText("");
        case -1:
            return TraceLeaveText(db->finalConnect);
        case -2:
            // The count is known only once the table list is loaded, so an empty block triggers
            // the load. Its result is not examined, and the count is read from the record
            // afterwards.
            if (db->tableBlock.empty()) SQL_GetTableInfo(database);
            return TraceLeaveText(FourBytes(static_cast<uint32_t>(Db(database)->tableCount)));
        case -3:
            return TraceLeaveText(db->dsnFile);
        case -4:
            // The size of the table block in bytes; unlike type -2 this loads nothing, so it is 0
            // before the first load.
            return TraceLeaveText(FourBytes(static_cast<uint32_t>(db->tableBlock.size())));
        default:
            break;
    }
    // SQLGetInfo takes a 16-bit type: a larger or other negative number would wrap onto some
    // other type, a handle-valued one among them.
    if (infoType < 0 || infoType > 65535) {
        RecordError(database, -1, -1, ODX_BAD_PARAMETER, "SQL_DatabaseInfoStr");
        return TraceLeaveText("");
    }
    std::string buffer(8000, '\0');
    SQLSMALLINT outLength = 0;
    SQLRETURN rc = SQLGetInfo(db->handle, static_cast<SQLUSMALLINT>(infoType), buffer.data(),
                              static_cast<SQLSMALLINT>(buffer.size()), &outLength);
    TraceDetail("GetInfo", rc);
    CollectDiag(database, -1, -1, rc);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return TraceLeaveText("");
    // The driver reports the full length of its answer even when it had to truncate it, so the
    // length is held between 0 and the buffer size: 9000 gives 8000 bytes. Without the upper limit
    // the text would grow by zero bytes that the driver never wrote.
    buffer.resize(std::min<size_t>(std::max<SQLSMALLINT>(outLength, 0), buffer.size()));
    return TraceLeaveText(buffer);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_DatabaseInfoStr");
}

ODELIX_API uint32_t SQL_DatabaseInfoUInt(int32_t database, int32_t infoType) try {
    EnterDbWith("SQL_DatabaseInfoUInt", database, InfoTail(infoType));
    // Numeric answers travel through the text form as raw bytes, which is why AnswerUInt is used
    // here and not the decimal conversion of the column exports.
    return TraceLeaveU(AnswerUInt(SQL_DatabaseInfoStr(database, infoType)));
} catch (...) {
    return odx::ExportFailed<uint32_t>("SQL_DatabaseInfoUInt");
}

std::string SQL_DBInfoStr(int32_t infoType) try {
    return SQL_DatabaseInfoStr(S().currentDatabase, infoType);
} catch (...) {
    return odx::ExportFailed<std::string>("SQL_DBInfoStr");
}
ODELIX_API uint32_t SQL_DBInfoUInt(int32_t infoType) try {
    return SQL_DatabaseInfoUInt(S().currentDatabase, infoType);
} catch (...) {
    return odx::ExportFailed<uint32_t>("SQL_DBInfoUInt");
}
