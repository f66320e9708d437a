#include "project/write_log.h"

#include <cstdio>

#include "project/project_info.h"
#include "text/number_text.h"

namespace tav {

int32_t WriteLog(const std::string& text) {
    const std::string path = gProject.path2root + gProject.sname + ".log";
    const std::tm now = LocalTimeNow();
    const std::string line = DateText(now) + " " + TimeText(now) + " " + text + "\r\n";
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
    return 0;
}

}  // namespace tav
