// SPDX-License-Identifier: Apache-2.0
// A database's refusal as the program keeps it: SQLSTATE, native code and the message, read once
// from the library's error records by the one builder of such messages, and handed back by the
// call that failed, so that the caller tells it and a retry judges it from the same record.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

struct DatabaseFailure {
    // From the record the failure is judged by: the first that is not a warning (SQLSTATE class
    // 01), or the last one when all are. A driver may warn of an option it changed long before
    // a statement fails.
    std::string state;
    int32_t native = 0;
    std::string reason;  // that record's text as the driver gave it
    // Every record's text, oldest first, line ends trimmed, each text once, joined with "; ".
    std::string message;

    // A failure the program found itself (a damaged table), with no database record behind it.
    static DatabaseFailure Found(const std::string& text);
};

// Takes the library's error records into one failure and empties the stack. Callers clear the
// stack before the statement whose failure they report.
DatabaseFailure TakeLibraryFailure();

// The message of the library's error records (TakeLibraryFailure().message).
std::string DatabaseMessage();

}  // namespace tav
