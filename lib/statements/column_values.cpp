// SPDX-License-Identifier: Apache-2.0
// Buffer conversions behind the typed getters. Every read is bounded by the buffer, so a
// column bound to the caller's memory (empty library buffer) reads as zeros.
#include "statements/column_values.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

#include "diagnostics/trace.h"
#include "odelix.h"
#include "statements/numeric_text.h"

namespace odx {
namespace {

// Turns the raw bytes of a bound column into text, integers, floating-point numbers or display
// text, choosing the conversion by the column's bound type. Text forms are parsed as numbers,
// while fixed-size types are copied out of the buffer by Raw and then rounded or widened.
// ColumnText builds on the other getters and adds the option texts for unbound, null and bit
// columns. Apart from ColumnText and Prefix, the conversions do not look for a null indicator, so
// a fixed-size null column yields whatever its buffer holds.
bool IsTextForm(int32_t type) {
    return type == SQL_CHAR || type == SQL_NUMERIC || type == SQL_DECIMAL || type == SQL_VARCHAR ||
           type == SQL_LONGVARCHAR || type == SQL_WCHAR || type == SQL_WVARCHAR ||
           type == SQL_WLONGVARCHAR;
}

// Copying avoids alignment trouble with the string's storage. A short buffer fills only the first
// bytes and the rest stay zero.
template <typename T>
T Raw(const Column& c) {
    T value{};
    std::memcpy(&value, c.buffer.data(), std::min(sizeof(T), c.buffer.size()));
    return value;
}

// Gives the valid part of a variable-length value: an indicator of 10 over a 4-byte buffer yields
// 4 bytes, and null or empty yields an empty string.
std::string Prefix(const Column& c) {
    // SQL_NO_TOTAL is negative, so it has to be handled before the test below turns it into an
    // empty string.
    if (c.indicator == SQL_NO_TOTAL) return c.buffer;
    if (c.indicator <= 0) return std::string();
    return c.buffer.substr(0, std::min<size_t>(static_cast<size_t>(c.indicator), c.buffer.size()));
}

std::string FirstBytes(const Column& c, size_t n) {
    return c.buffer.substr(0, std::min(n, c.buffer.size()));
}

// The number held by the text forms; the buffer may be cut short of the driver's length.
double TextNumber(const Column& c) {
    return LeadingNumber(Prefix(c));
}

// A BIGINT column holds the driver's 8 bytes. Server engines answer count(...) and sums of
// integers as BIGINT, so the numeric getters read it as a number, like the other integers.
double BigNumber(const Column& c) {
    return static_cast<double>(Raw<int64_t>(c));
}

}  // namespace

// The result is the stored bytes, not digits: an INTEGER of 42 comes back as four bytes. Types not
// named here, such as dates and doubles, return the whole buffer.
std::string ColumnStr(const Column& c) {
    const int32_t t = c.boundType;
    if (IsTextForm(t) || t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY ||
        t == SQL_BIGINT)
        return Prefix(c);
    if (t == SQL_INTEGER) return FirstBytes(c, 4);
    if (t == SQL_SMALLINT) return FirstBytes(c, 2);
    if (t == SQL_BIT || t == SQL_TINYINT) return FirstBytes(c, 1);
    return c.buffer;
}

int32_t ColumnSInt(const Column& c) {
    // Halves go to the even neighbour, so the text "2.5" gives 2 and "3.5" gives 4; values beyond
    // 32 bits are clamped.
    if (IsTextForm(c.boundType)) return RoundToSInt(TextNumber(c));
    switch (c.boundType) {
        case SQL_INTEGER:
            return Raw<int32_t>(c);
        case SQL_SMALLINT:
            // The signed type extends the sign: bytes FF FF give -1 here and 65535 in ColumnUInt.
            return Raw<int16_t>(c);
        case SQL_REAL:
            return RoundToSInt(Raw<float>(c));
        // SQL_FLOAT is bound in the driver's default C form, an 8-byte double.
        case SQL_DOUBLE:
        case SQL_FLOAT:
            return RoundToSInt(Raw<double>(c));
        case SQL_BIT:
            // A set bit is -1 in the signed getter but 1 in the unsigned one.
            return Raw<uint8_t>(c) ? -1 : 0;
        case SQL_TINYINT:
            return Raw<int8_t>(c);
        case SQL_BIGINT:
            return RoundToSInt(BigNumber(c));
        default:
            TraceLine("Column type not supported as LONG");
            return 0;
    }
}

uint32_t ColumnUInt(const Column& c) {
    if (IsTextForm(c.boundType)) return RoundToUInt(TextNumber(c));
    switch (c.boundType) {
        case SQL_INTEGER:
            return Raw<uint32_t>(c);
        case SQL_SMALLINT:
            return Raw<uint16_t>(c);
        case SQL_REAL:
            // Unlike the signed getter, this wraps modulo 2^32 instead of clamping: -1.0 gives
            // 4294967295 and 5000000000 gives 705032704.
            return RoundToUInt(Raw<float>(c));
        case SQL_DOUBLE:
        case SQL_FLOAT:
            return RoundToUInt(Raw<double>(c));
        case SQL_BIT:
            return Raw<uint8_t>(c) ? 1 : 0;
        case SQL_TINYINT:
            return Raw<uint8_t>(c);
        case SQL_BIGINT:
            return RoundToUInt(BigNumber(c));
        default:
            TraceLine("Column type not supported as UInt");
            return 0;
    }
}

double ColumnFloat(const Column& c) {
    if (IsTextForm(c.boundType)) return TextNumber(c);
    switch (c.boundType) {
        case SQL_REAL:
            return Raw<float>(c);
        case SQL_DOUBLE:
        case SQL_FLOAT:
            return Raw<double>(c);
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_BIT:
        case SQL_TINYINT:
            // Going through the signed getter means that a set BIT reads as -1 here too.
            return ColumnSInt(c);
        case SQL_BIGINT:
            return BigNumber(c);
        default:
            TraceLine("Column type not supported as FLOAT");
            return 0;
    }
}

std::string ColumnBInt(const Column& c) {
    switch (c.boundType) {
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_REAL:
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_BIT:
        case SQL_TINYINT:
            return DecimalText(ColumnSInt(c));
        case SQL_BIGINT:
            return ColumnStr(c);
        // Character types are not listed above, so a VARCHAR column also ends here with an empty
        // string.
        default:
            TraceLine("Column type not supported as BInt");
            return std::string();
    }
}

std::string LimitText(std::string text) {
    const int32_t limit = IntOption(ODX_OPT_DISPLAY_TEXT_LIMIT);
    // Limits below 3 switch the cut off, because there would be no room for the dots and limit - 3
    // would turn negative. With a limit of 10, a 15-byte text keeps 7 bytes plus "...", exactly
    // 10.
    if (limit >= 3 && text.size() > static_cast<size_t>(limit)) {
        text.resize(static_cast<size_t>(limit - 3));
        text += "...";
    }
    return text;
}

std::string ColumnText(const Column& c) {
    // The unbound test comes before the null test, and both option texts are returned as they are,
    // without the length limit.
    if (c.boundType == 0) return TextOption(15);
    if (c.indicator == SQL_NULL_DATA) return TextOption(14);
    std::string value;
    switch (c.boundType) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
            value = DecimalText(ColumnSInt(c));
            break;
        case SQL_REAL:
        case SQL_DOUBLE:
        case SQL_FLOAT:
            value = FloatText(ColumnFloat(c));
            break;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            value = SQL_TextDate(c.buffer);
            break;
        case SQL_TIME:
        case SQL_TYPE_TIME:
            value = SQL_TextTime(c.buffer);
            break;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            value = SQL_TextDateTime(c.buffer, 0, 0);
            break;
        case SQL_BIT:
            value = ColumnUInt(c) ? TextOption(12) : TextOption(13);
            break;
        case SQL_TINYINT:
            // The unsigned getter is used on purpose of range: a byte of FF shows as 255, where
            // ColumnSInt would give -1.
            value = DecimalText(ColumnUInt(c));
            break;
        default:
            value = ColumnStr(c);
            break;
    }
    // The limit is applied last, so it counts the text as SQL_Text returns it.
    return LimitText(SQL_Text(std::move(value)));
}

}  // namespace odx
