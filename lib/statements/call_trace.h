// SPDX-License-Identifier: Apache-2.0
// Entry-line builders shared by the connection, statement, result and catalog exports. They
// only build text when tracing is on, so the fetch and getter paths stay cheap.
#pragma once

#include <cstdint>
#include <string>

#include "diagnostics/trace.h"

namespace odx {

// ">" + name + " DB " + db, and the statement and column labels when given (>= -1 means given).
void EnterDb(const char* name, int32_t database);
void EnterStmt(const char* name, int32_t database, int32_t statement);
void EnterCol(const char* name, int32_t database, int32_t statement, int32_t column);
// The same with a free-form tail appended as it is (", Attrib 3" and the like).
void EnterDbWith(const char* name, int32_t database, const std::string& tail);
void EnterStmtWith(const char* name, int32_t database, int32_t statement, const std::string& tail);

}  // namespace odx
