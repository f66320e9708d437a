// SPDX-License-Identifier: Apache-2.0
#include "project/database_failure.h"

#include <odelix.h>

namespace tav {

DatabaseFailure DatabaseFailure::Found(const std::string& text) {
    DatabaseFailure failure;
    // SQLSTATE stays empty and the native code 0, as no driver record stands behind the text.
    failure.reason = text;
    failure.message = text;
    return failure;
}

DatabaseFailure TakeLibraryFailure() {
    DatabaseFailure failure;
    bool judged = false;
    for (int32_t left = SQL_ErrorCount(); left > 0; --left) {
        std::string line = SQL_ErrorText();
        if (!judged) {
            const std::string state = SQL_State();
            // With 01000 before 42S02 the second record is judged. With two records of class 01,
            // `left` is 1 at the second, which is then judged although it is a warning.
            if (left == 1 || state.rfind("01", 0) != 0) {
                failure.state = state;
                failure.native = SQL_ErrorNativeCode();
                failure.reason = line;
                judged = true;
            }
        }
        SQL_ErrorClearOne();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // The search looks inside the whole message, so a text contained in an earlier, longer one
        // is left out too.
        if (!line.empty() && failure.message.find(line) == std::string::npos)
            failure.message += (failure.message.empty() ? "" : "; ") + line;
    }
    // An empty stack also ends here, with an empty state but a text to show.
    if (failure.reason.empty()) failure.reason = "the database gave no reason";
    if (failure.message.empty()) failure.message = "the database gave no message";
    return failure;
}

std::string DatabaseMessage() {
    return TakeLibraryFailure().message;
}

}  // namespace tav
