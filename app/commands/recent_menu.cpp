// SPDX-License-Identifier: Apache-2.0
#include "commands/recent_menu.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "commands/settings.h"
#include "text/text_folding.h"
#include "ui/menu_table.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// A failed stat of whatever kind counts as missing, so a path that cannot be reached is treated
// like one that is not there.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string RecentItemText(int32_t number, const std::string& path) {
    return "&" + std::to_string(number) + " " + path;
}

// Cuts at the first blank only, so blanks inside the path survive: "&2 /home/a b.tvl" gives
// "/home/a b.tvl".
std::string RecentItemPath(const std::string& itemText) {
    const size_t blank = itemText.find(' ');
    return blank == std::string::npos ? std::string() : itemText.substr(blank + 1);
}

void LoadRecentProjects() {
    if (!Exists(SettingsFilePath())) return;
    const std::vector<std::string> lines = RecentProjects();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t number = static_cast<int32_t>(i) + 1;
        const int32_t id = kCmdRecentFirst + static_cast<int32_t>(i);
        const std::string text = RecentItemText(number, lines[i]);
        // An item already in the menu is rewritten in place, so a second call refreshes the list
        // without doubling it. New items go in before the same fixed item and so keep the order of
        // the lines.
        if (Ws().MenuHasItem(id)) {
            Ws().MenuSetText(id, text);
        } else {
            Ws().MenuInsert(kRecentInsertBefore, id, text);
        }
    }
    if (!Ws().MenuHasItem(kRecentSeparatorId)) {
        Ws().MenuInsert(kRecentInsertBefore, kRecentSeparatorId, "");
    }
}

std::string FindFoldedPath(const std::string& path) {
    if (path.empty() || Exists(path)) return path;
    namespace fs = std::filesystem;
    const fs::path given(path);
    fs::path found = given.root_path();
    for (const fs::path& part : given.relative_path()) {
        fs::path next = found / part;
        // A level that exists as spelled is taken before a folded match is looked for.
        if (!Exists(next.string())) {
            const std::string wanted = FoldText(part.string());
            std::error_code ec;
            bool matched = false;
            // A relative path starts with an empty `found`, which cannot be listed; "." stands in
            // for the listing while `next` stays relative.
            const fs::path where = found.empty() ? fs::path(".") : found;
            for (const fs::directory_entry& entry : fs::directory_iterator(where, ec)) {
                if (FoldText(entry.path().filename().string()) == wanted) {
                    next = found / entry.path().filename();
                    matched = true;
                    break;
                }
            }
            // A folder that cannot be listed also ends here, because the error code leaves the
            // loop without entries.
            if (!matched) return path;
        }
        found = next;
    }
    return found.string();
}

}  // namespace tav
