// SPDX-License-Identifier: Apache-2.0
#include "project/own_files.h"

#include <filesystem>
#include <utility>

#include "project/provisioning.h"

namespace tav {

namespace {

namespace fs = std::filesystem;

// The path as the file system resolves it (links followed as far as they exist), so that two
// spellings of one file compare equal.
std::string Resolved(const std::string& path) {
    // The overloads with an error code report a bad path without throwing. weakly_canonical
    // accepts a path whose last parts do not exist, such as an output not yet written. When it
    // fails, only the dots in the path are folded and links stay unresolved.
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return path;
    const fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal().string() : canonical.string();
}

// Equal resolved texts settle it, even for files that do not exist yet; otherwise SameFile is
// asked with the paths as given.
bool Same(const std::string& output, const std::string& resolvedOutput, const std::string& own) {
    return resolvedOutput == Resolved(own) || SameFile(output, own);
}

}  // namespace

std::string OwnFileAt(const std::string& output, const ProjectInfo& project,
                      const std::string& projectFile, const std::vector<std::string>& essays) {
    if (output.empty()) return {};
    const std::string resolved = Resolved(output);
    const std::string base = project.path2root + project.sname;
    const std::string db = DatabaseFile(project);
    const std::pair<std::string, const char*> own[] = {
        {projectFile, "the project file"},
        {db, "the project's database"},
        {db + "-wal", "the project's database journal"},
        {db + "-shm", "the project's database journal"},
        {db + "-journal", "the project's database journal"},
        {base + ".log", "the project's log"},
        {base + ".csv", "the project's scoring log"},
        {base + "new.csv", "the project's scoring log of new essays"},
    };
    for (const auto& [path, what] : own) {
        if (Same(output, resolved, path)) return what;
    }
    // Kept scoring rows lie beside the database under its name.
    const std::string rowsPrefix = Resolved(db) + ".";
    // For the database /p/a.db the prefix is "/p/a.db." with its final dot: /p/a.db.rows matches
    // here, while /p/a.db-wal was already caught by the list above. The length test leaves out a
    // path that is the bare prefix.
    if (resolved.compare(0, rowsPrefix.size(), rowsPrefix) == 0 &&
        resolved.size() > rowsPrefix.size())
        return "a file the project's database keeps beside it";
    // Essays come last, so a path that is both an essay and a project file is described as the
    // project's.
    for (const std::string& essay : essays) {
        if (Same(output, resolved, essay)) return "an essay being scored (" + essay + ")";
    }
    return {};
}

}  // namespace tav
