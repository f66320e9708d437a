// The project log, path2root + sname + ".log": one dated line per notable action (training,
// removal, back-ups, maintenance).
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Appends "MM-DD-YYYY hh:mm:ss " + text + "\r\n" to the open project's log. Always 0; failures
// are ignored.
int32_t WriteLog(const std::string& text);

}  // namespace tav
