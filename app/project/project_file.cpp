// SPDX-License-Identifier: Apache-2.0
#include "project/project_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "project/stop_word_lists.h"
#include "text/number_text.h"
#include "ui/atomic_file.h"
#include "ui/window_system.h"

namespace tav {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

int32_t RoundToInt(double value) {
    if (!(value > -2147483648.0 && value < 2147483647.0)) return 0;
    return static_cast<int32_t>(std::nearbyint(value));
}

// A per-group line: its group number when it lies within 1..incats, else 0.
int GroupOf(const std::string& key, const ProjectInfo& project) {
    const char last = key.back();
    if (last < '1' || last > '9') return 0;
    const int g = last - '0';
    return g <= project.incats ? g : 0;
}

// Entry g of a per-group list; empty or 0 when the list is shorter.
template <typename T>
T Entry(const std::vector<T>& list, int g) {
    return static_cast<size_t>(g) < list.size() ? list[g] : T{};
}

void ApplyLine(const std::string& line, ProjectInfo& project) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || line.find('=', eq + 1) != std::string::npos) return;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (key.empty()) return;
    const std::string name = LowerAscii(key.substr(0, key.size() - 1));

    if (name == "incat") {
        // The group columns of the database stop at 5; a file asking for more gets no groups
        // rather than keeping the previous project's folders under its own name.
        const int32_t n = RoundToInt(LeadingNumber(value));
        ResetGroups(project, static_cast<int16_t>(n >= 0 && n <= 5 ? n : 0));
    } else if (name == "dbprogra") {
        project.dbprogram = value;
    } else if (name == "snam") {
        project.sname = value;
    } else if (name == "path2roo") {
        project.path2root = value;
    } else if (name == "path2ms") {
        project.path2msa = value;
    } else if (name == "path2ne") {
        project.path2new = value;
    } else if (name == "path2train") {
        if (int g = GroupOf(key, project)) project.path2train[g] = value;
    } else if (name == "path2trial") {
        if (int g = GroupOf(key, project)) project.path2trial[g] = value;
    } else if (name == "priors") {
        if (int g = GroupOf(key, project)) project.priors[g] = LeadingNumber(value);
    } else if (name == "commo") {
        project.common = LeadingNumber(value);
    } else if (name == "rar") {
        project.rare = LeadingNumber(value);
    } else if (name == "lowinf") {
        project.lowinfo = LeadingNumber(value);
    } else if (name == "wkee") {
        project.wkeep = RoundToInt(LeadingNumber(value));
    } else if (name == "textrule") {
        project.text.unicode = LowerAscii(value) == "unicode";
    } else if (name == "languag") {
        if (!value.empty()) project.text.language = LowerAscii(value);
    } else if (name == "stopword") {
        project.text.stopWordFile = value;
    } else if (name == "encodin") {
        project.text.encoding = value;
    }
}

// A folder as the file holds it: relative to the project folder when it lies below it (so the
// project can move as one folder), else as it is.
std::string FolderForFile(const std::string& folder, const std::string& root) {
    if (root.size() < 2 || root.front() != '/' || root.back() != '/') return folder;
    if (folder == root) return "./";
    // A remainder starting with "/" ("/p//") would read back as an absolute folder, one
    // starting with a blank would lose it to the trimming of values.
    if (folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
        folder[root.size()] != '/' && !IsBlank(folder[root.size()])) {
        return folder.substr(root.size());
    }
    return folder;
}

// A folder read from the file: a relative one is taken from the file's own folder.
void ResolveFolder(std::string& folder, const std::filesystem::path& base) {
    if (folder.empty() || folder.front() == '/') return;
    folder = (base / folder).lexically_normal().string();
}

}  // namespace

bool ProjectFileCanHold(const std::string& value) {
    if (value.find_first_of(std::string("=\r\n\0", 4)) != std::string::npos) return false;
    return value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()));
}

double LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Only digits or a point may start the number; from_chars would also take "inf" and "nan".
    if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
        return 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                           std::chars_format::general);
    (void)end;
    if (ec != std::errc() || !std::isfinite(value)) return 0;
    return negative ? -value : value;
}

void ReadProjectText(const std::string& text, ProjectInfo& project) {
    project.text = TextRules{};
    project.rare = 0;
    project.common = 0;
    project.lowinfo = 0;
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A byte-order mark from an editor would otherwise hide the first key.
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        first = false;
        ApplyLine(line, project);
    }
    if (project.rare == 0) project.rare = 40;
    if (project.common == 0) project.common = 1000;
    if (project.lowinfo == 0) project.lowinfo = static_cast<double>(0.3f);
}

bool ReadProjectFile(const std::string& path, ProjectInfo& project) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    ReadProjectText(text.str(), project);
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::absolute(path, ec).parent_path();
    if (ec) return true;
    ResolveFolder(project.path2root, base);
    ResolveFolder(project.path2new, base);
    for (std::string& folder : project.path2train) ResolveFolder(folder, base);
    for (std::string& folder : project.path2trial) ResolveFolder(folder, base);
    ResolveFolder(project.text.stopWordFile, base);
    std::string why;
    if (!LoadStopWords(project.text, &why)) {
        Ws().MessageBox(
            "The stop-word file " + project.text.stopWordFile + " could not be read:\r\n" + why,
            "Tavolin", Buttons::Ok, Icon::Warning);
    }
    return true;
}

bool ReadProjectFile(const std::string& path) {
    return ReadProjectFile(path, gProject);
}

std::string ProjectFileLines(const ProjectInfo& project) {
    const std::string eol = "\r\n";
    std::string text;
    text += "incats=" + SignedNumberText(project.incats) + eol;
    text += "dbprogram=" + project.dbprogram + eol;
    text += "sname=" + project.sname + eol;
    const std::string& root = project.path2root;
    text += "path2root=" + FolderForFile(root, root) + eol;
    text += "path2msa=" + project.path2msa + eol;
    text += "path2new=" + FolderForFile(project.path2new, root) + eol;
    for (int g = 1; g <= project.incats; ++g) {
        const std::string digit = std::to_string(g);
        text +=
            "path2train" + digit + "=" + FolderForFile(Entry(project.path2train, g), root) + eol;
        text +=
            "path2trial" + digit + "=" + FolderForFile(Entry(project.path2trial, g), root) + eol;
        text += "priors" + digit + "=" + UnsignedNumberText(Entry(project.priors, g)) + eol;
    }
    text += "common=" + SignedNumberText(project.common) + eol;
    text += "rare=" + SignedNumberText(project.rare) + eol;
    text += "lowinfo=" + SignedNumberText(project.lowinfo) + eol;
    text += "wkeep=" + SignedNumberText(project.wkeep) + eol;
    // Written only when they differ from the designed rules, which a file without them has.
    const TextRules& rules = project.text;
    if (!rules.Designed()) {
        text += std::string("textrules=") + rules.RulesName() + eol;
        text += "language=" + rules.language + eol;
        if (!rules.stopWordFile.empty())
            text += "stopwords=" + FolderForFile(rules.stopWordFile, root) + eol;
        if (!rules.encoding.empty()) text += "encoding=" + rules.encoding + eol;
    }
    return text;
}

std::string ProjectFileText(ProjectInfo& project) {
    const std::string text = ProjectFileLines(project);
    const size_t slots = static_cast<size_t>(std::max<int>(project.incats, 0)) + 1;
    if (project.path2train.size() < slots) project.path2train.resize(slots);
    if (project.path2trial.size() < slots) project.path2trial.resize(slots);
    if (project.priors.size() < slots) project.priors.resize(slots, 0.0);
    // The file keeps the folders as entered; the open project holds them normalised.
    for (int g = 1; g <= project.incats; ++g) {
        EnsureFolder(project.path2train[g]);
        EnsureFolder(project.path2trial[g]);
    }
    return text;
}

bool WriteProjectFile(ProjectInfo& project) {
    const std::string path = project.path2root + project.sname + ".tvl";
    const std::string text = ProjectFileText(project) + "\r\n";
    // Never half a project: the old file stays until the new one is whole on disk.
    int error = 0;
    const bool ok = ReplaceFile(path, text, &error);
    if (!ok) {
        Ws().MessageBox(
            "The project file " + path + " could not be written:\r\n" + std::strerror(error),
            "Tavolin", Buttons::Ok, Icon::Error);
    }
    return ok;
}

bool WriteProjectFile() {
    return WriteProjectFile(gProject);
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool EnsureFolder(std::string& path) {
    std::string trimmed = path;
    size_t begin = trimmed.find_first_not_of(' ');
    trimmed = begin == std::string::npos ? std::string() : trimmed.substr(begin);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    path = trimmed;
    if (path.size() < 3) return false;
    if (path.back() != '/') path += '/';
    bool tried = false;
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash + 1);
        ::mkdir(prefix.c_str(), 0777);  // exists already, or cannot be made: both are fine
        tried = true;
    }
    return tried;
}

}  // namespace tav
