#include "cli/data_source.h"

#include <odbcinst.h>

#include <filesystem>
#include <vector>

namespace cli {

std::string DataSourceDatabase(const std::string& dsn) {
    SQLSetConfigMode(ODBC_BOTH_DSN);
    std::vector<char> value(4096, '\0');
    const int n = SQLGetPrivateProfileString(dsn.c_str(), "Database", "", value.data(),
                                             static_cast<int>(value.size()), "odbc.ini");
    return n > 0 ? std::string(value.data()) : std::string();
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace cli
