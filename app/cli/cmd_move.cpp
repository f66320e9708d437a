// SPDX-License-Identifier: Apache-2.0
// tavolin-cli relink, export and import: a project that moved (another folder, another
// machine) made whole again, and a project carried as one folder with its database.
#include <filesystem>

#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/report_output.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "commands/export_project.h"
#include "commands/relink_project.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// Relinks the project file and reports what changed on standard output.
int Relink(const std::string& projectFile, Session& session) {
    // The same text carries the reason on failure and the account of changes on success, so the
    // result decides whether it goes to standard error or standard output.
    std::string report;
    if (!tav::RelinkProject(projectFile, report)) {
        Message(report);
        return kExitUserMustAct;
    }
    WriteReport(report);
    return session.Finish(kExitOk);
}

}  // namespace

int RunRelink(const Args& args) {
    const CommandShape shape{"relink", {{}, {}}, {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    // The session is not asked to open the project here. Relink hands the path straight to
    // RelinkProject.
    Session session(parsed.Has("--yes"));
    return Relink(ProjectPath(parsed.positional[0]), session);
}

int RunExport(const Args& args) {
    const CommandShape shape{"export", {{}, {}}, {"PROJECT.tvl", "DIR"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    Session session(parsed.Has("--yes"));
    if (int status = session.Open(ProjectPath(parsed.positional[0])); status != kExitOk) {
        return status;
    }
    std::string report;
    // The call names only the destination. What it exports is the project opened through the
    // session, so Open has to succeed first.
    if (!tav::ExportOpenProject(parsed.positional[1], report)) {
        Message(report);
        return kExitUserMustAct;
    }
    WriteReport(report);
    return session.Finish(kExitOk);
}

int RunImport(const Args& args) {
    const CommandShape shape{"import", {{}, {"--dsn"}}, {"DIR"}, true};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    if (parsed.positional.size() > 2) {
        return UsageError("import", "unexpected argument '" + parsed.positional[2] + "'");
    }
    std::error_code ec;
    const fs::path from = fs::absolute(parsed.positional[0], ec).lexically_normal();
    fs::path projectFile;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".tvl") continue;
        if (!projectFile.empty()) {
            Message("more than one project file in " + from.string());
            return kExitUserMustAct;
        }
        projectFile = it->path();
    }
    if (projectFile.empty()) {
        Message("no project file (.tvl) in " + from.string());
        return kExitUserMustAct;
    }
    // With a destination the folder is copied there first; without one it is used in place.
    const bool toServer = parsed.HasValue("--dsn");
    const fs::path exported = projectFile;
    if (parsed.positional.size() == 2) {
        const fs::path to = fs::absolute(parsed.positional[1], ec).lexically_normal();
        const fs::path copied = to / projectFile.filename();
        // A stopped load into a server left its copy: the load goes on from there.
        if (toServer &&
            fs::exists(tav::UnfinishedImportMark(copied.string(), parsed.values.at("--dsn")), ec)) {
            projectFile = copied;
        } else if (fs::exists(to, ec) && !fs::is_empty(to, ec)) {
            Message("the destination " + to.string() + " is not empty");
            return kExitUserMustAct;
        } else {
            fs::create_directories(to, ec);
            fs::copy(from, to, fs::copy_options::recursive, ec);
            if (ec) {
                Message("cannot copy " + from.string() + " to " + to.string() + ": " +
                        ec.message());
                return kExitUserMustAct;
            }
            projectFile = copied;
        }
    }
    Session session(parsed.Has("--yes"));
    if (toServer) {
        const std::string dsn = parsed.values.at("--dsn");
        std::string newFile, report;
        if (!tav::LoadExportIntoDataSource(projectFile.string(), dsn, newFile, report)) {
            Message(report);
            return kExitUserMustAct;
        }
        // A copy needs neither the SQLite file nor, under another name, its project file.
        if (parsed.positional.size() == 2) {
            const fs::path folder = projectFile.parent_path();
            const std::string sname = projectFile.stem().string();
            fs::remove(folder / (sname + ".db"), ec);
            if (sname != dsn) {
                fs::remove(projectFile, ec);
                fs::rename(folder / (sname + ".log"), folder / (dsn + ".log"), ec);
            }
        }
        WriteReport("Loaded the tables of " + exported.stem().string() + " into the data source " +
                    dsn + "\r\n");
        projectFile = newFile;
    }
    return Relink(projectFile.string(), session);
}

}  // namespace cli
