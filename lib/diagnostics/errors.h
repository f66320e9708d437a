// SPDX-License-Identifier: Apache-2.0
// Internal error recording shared by every export: the argument-check ladder, library error
// records and the collection of ODBC diagnostic records.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace odx {

// Option 48's default: the most errors the stack keeps, also before initialisation.
inline constexpr int32_t kDefaultMostErrors = 64;

// Ladder request codes: how many rungs to climb.
inline constexpr int32_t kCheckDb = 2000010001;        // database number 1..max
inline constexpr int32_t kCheckDbOpen = 2000010002;    // + database open
inline constexpr int32_t kCheckStmt = 2000010003;      // + statement number 0..max
inline constexpr int32_t kCheckStmtOpen = 2000010004;  // + statement open
inline constexpr int32_t kCheckCol = 2000010005;       // + column number 0..max
inline constexpr int32_t kCheckColBound = 2000010006;  // + column bound

// Runs the ladder for request codes 2000010001..2000010006 (0 when every rung passes, else the
// recorded code); any other code is recorded as a library error and returned.
int32_t RecordError(int32_t database, int32_t statement, int32_t column, int32_t code,
                    const char* function);

// Turns an ODBC return code into error records from the driver's diagnostics and returns the
// code (1 becomes 0 when option 5 is on). Database -1 reads the environment, statement -1 the
// connection, anything else the statement handle.
int32_t CollectDiag(int32_t database, int32_t statement, int32_t column, int32_t rc);

// Applies option 5 to an ODBC return code.
int32_t OdbcResult(int32_t rc);

// Every export ends in a handler that catches what escaped it (memory exhausted, above all):
// the failure is recorded as Can't Be Done for the export and the export returns its failure
// value (that code, an empty text, 0), so no exception ever crosses the library's boundary.
int32_t RecordException(const char* function) noexcept;

template <typename T>
T ExportFailed(const char* function) noexcept {
    const int32_t code = RecordException(function);
    if constexpr (std::is_void_v<T>) {
        return;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return code;
    } else {
        (void)code;
        return T{};
    }
}

}  // namespace odx
