// SPDX-License-Identifier: Apache-2.0
// Which command lines draw pictures, and the targets they name; shared by tavolin-cli and the
// reports program.
#include <algorithm>

#include "cli/pictures_output.h"

namespace cli {

PictureTargets PictureTargetsOf(const ParsedArgs& parsed) {
    PictureTargets t;
    if (parsed.HasValue("--html")) t.html = parsed.values.at("--html");
    if (parsed.HasValue("--png")) t.pngDir = parsed.values.at("--png");
    return t;
}

bool DrawsPictures(const std::string& command, const Args& args) {
    const auto has = [&](const char* option) {
        const std::string with = std::string(option) + "=";
        return std::any_of(args.begin(), args.end(), [&](const std::string& a) {
            return a == option || a.rfind(with, 0) == 0;
        });
    };
    if (has("--help") || has("-h")) return false;
    if (command == "report") return true;
    return command == "crossval" && (has("--html") || has("--png"));
}

}  // namespace cli
