// SPDX-License-Identifier: Apache-2.0
#include "commands/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "project/project_file.h"
#include "project/project_info.h"
#include "text/text_folding.h"
#include "ui/atomic_file.h"

namespace tav {
namespace {

// Keeps the recent projects as plain text, one path per line ended by CRLF. Remembering and
// forgetting both read the file, build the whole new text and hand it to ReplaceFile, while
// RememberedList does its work on strings alone. The limit is applied when a project is remembered
// and again when the list is read, so a longer file still yields six lines.
constexpr size_t kMaxRecent = 6;
constexpr char kFileName[] = "tavolin.ini";

// Empty lines vanish and one trailing carriage return is cut, so CRLF and LF files give the same
// lines.
std::vector<std::string> SplitLines(const std::string& content) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(content);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string SettingsFilePath() {
    // A variable that is set but empty counts as unset, here and in the branches below.
    if (const char* dir = std::getenv("TAVOLIN_SETTINGS_DIR"); dir && *dir) {
        return WithSlash(dir) + kFileName;
    }
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        config = WithSlash(xdg);
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        config = WithSlash(home) + ".config/";
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
        // Started without HOME (a service, env -i): the account's own home folder, never the
        // current folder, which changes with wherever the program was started.
        config = WithSlash(user->pw_dir) + ".config/";
    } else {
        config = "./";
    }
    return config + "tavolin/" + kFileName;
}

std::string RememberedList(const std::string& content, const std::string& entry) {
    std::vector<std::string> lines = SplitLines(content);
    std::vector<std::string> result{entry};
    bool moved = false;
    // Whole lines are compared: a path that merely contains the entry is another project.
    for (const std::string& line : lines) {
        const std::string folded = FoldText(line);
        // `entry` is compared as it stands, so it must be folded already; otherwise an older line
        // for the same project would stay beside the new one.
        if (!moved && folded == entry) {
            moved = true;
            continue;
        }
        result.push_back(line);
    }
    // The other lines are folded only when the entry was found: "/P/A.tvl", "/p/B.tvl" with entry
    // "/p/b.tvl" become "/p/b.tvl", "/p/a.tvl". A new entry leaves them as they were.
    if (moved) {
        for (std::string& line : result) line = FoldText(line);
    }
    if (result.size() > kMaxRecent) result.resize(kMaxRecent);
    std::string text;
    for (const std::string& line : result) text += line + "\r\n";
    return text;
}

void RememberRecentProject() {
    RememberRecentProject(gProject);
}

void RememberRecentProject(const ProjectInfo& project) {
    const std::string entry = FoldText(project.path2root + project.sname + ".tvl");
    const std::string path = SettingsFilePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string content;
    {
        // A missing file reads as empty content and gives a list of one line. The block closes the
        // stream before the file is replaced.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        content = ss.str();
    }
    ReplaceFile(path, RememberedList(content, entry));
}

void ForgetRecentProject(const std::string& entry) {
    std::string text;
    for (const std::string& line : RecentProjects()) {
        // The comparison is exact, upper and lower case included. Lines past the sixth leave the
        // file too, since RecentProjects does not return them.
        if (line != entry) text += line + "\r\n";
    }
    ReplaceFile(SettingsFilePath(), text);
}

std::vector<std::string> RecentProjects() {
    std::ifstream in(SettingsFilePath(), std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> lines = SplitLines(ss.str());
    if (lines.size() > kMaxRecent) lines.resize(kMaxRecent);
    return lines;
}

}  // namespace tav
