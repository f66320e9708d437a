// SPDX-License-Identifier: Apache-2.0
// Storage and bounds-checked accessors of the library state.
#include "core/state.h"

namespace odx {

State& S() {
    // Never destroyed: the unload handler still reads it after static destructors have run.
    static State* state = new State;
    return *state;
}

std::mutex& HandleMutex() {
    static std::mutex* mutex = new std::mutex;  // never destroyed, as the state
    return *mutex;
}

Executing::Executing(Statement& statement) : statement_(statement) {
    // The lock covers only the change of the flag, not the statement's run: held longer, it would
    // make SQL_CancelStatement wait until there is nothing left to cancel.
    const std::lock_guard<std::mutex> guard(HandleMutex());
    statement_.executing = true;
}

Executing::~Executing() {
    // Taking the mutex again lets a cancel that already holds it finish before the flag drops and
    // the caller goes on to fetch.
    const std::lock_guard<std::mutex> guard(HandleMutex());
    statement_.executing = false;
}

Database* Db(int32_t database) {
    auto& dbs = S().databases;
    if (database < 0 || database >= static_cast<int32_t>(dbs.size())) return nullptr;
    // The pointer leads into the vector, so it holds only until the table is resized.
    return &dbs[database];
}

Statement* Stmt(int32_t database, int32_t statement) {
    Database* db = Db(database);
    if (!db || statement < 0 || statement >= static_cast<int32_t>(db->statements.size()))
        return nullptr;
    return &db->statements[statement];
}

Column* Col(int32_t database, int32_t statement, int32_t column) {
    Statement* st = Stmt(database, statement);
    if (!st || column < 0 || column >= static_cast<int32_t>(st->columns.size())) return nullptr;
    return &st->columns[column];
}

int32_t IntOption(int32_t n) {
    return (n >= 1 && n <= 99) ? S().intOptions[n] : 0;
}

const std::string& TextOption(int32_t n) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return (n >= 1 && n <= 99) ? S().textOptions[n] : empty;
}

void CopyDefaultModes(Statement& statement) {
    // a = -2 copies option 70 to modes[0], and a = 12 copies option 84 to modes[14].
    for (int32_t a = -2; a <= 12; ++a) statement.modes[a + 2] = S().intOptions[72 + a];
}

}  // namespace odx
