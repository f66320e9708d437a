/*
 * Compares two paths as text first, then through the file system.
 */
#include "cli/data_source.h"

#include <filesystem>

namespace cli {

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace cli
