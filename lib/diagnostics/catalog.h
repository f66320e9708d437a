// SPDX-License-Identifier: Apache-2.0
// The catalog data of a database: the table list and per-table column lists, loaded through
// statement 0 and kept as one text block per database (bytes 27..31 delimit slots, fields and
// entries). Shared by the table, column and driver-information exports.
#pragma once

#include <cstdint>
#include <string>

namespace odx {

inline constexpr int32_t kApiTables = 54;   // SQL_API_SQLTABLES
inline constexpr int32_t kApiColumns = 40;  // SQL_API_SQLCOLUMNS

// Runs SQLTables or SQLColumns on statement 0 and gathers the rows: each value followed by
// byte 31, each row ended by byte 30. Returns 0 or the failing code (recorded under name).
int32_t CatalogQuery(int32_t database, int32_t table, int32_t function, const char* name,
                     std::string& out, int32_t& rows);

std::string Hex4(int32_t n);  // four capital hexadecimal digits

// Piece n (1-based) of text split at the byte sep; empty when there are fewer pieces.
std::string Piece(const std::string& text, char sep, int32_t n);

}  // namespace odx
