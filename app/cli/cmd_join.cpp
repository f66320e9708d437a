// SPDX-License-Identifier: Apache-2.0
// tavolin-cli join: a project file of one's own for a project that someone created on a server
// data source, so that a second trainer or rater needs no copy of the creator's .tvl.
#include <filesystem>

#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "commands/join_project.h"
#include "commands/new_project.h"
#include "project/engine.h"
#include "project/project_file.h"
#include "project/project_info.h"

namespace cli {

// Builds a project file for a project that already lives in a data source. The arguments are
// checked first, then the shared tav::gProject is filled with defaults and the folders given. What
// ReadServerProject finds is compared with the number of groups given and used to complete the
// project. The project folder and file are made only after these checks pass, and the closing
// message lists the groups as completed.
int RunJoin(const Args& args) {
    const CommandShape shape{
        "join", {{}, {"--dsn", "--train", "--trial", "--new"}}, {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;

    const std::filesystem::path projectFile = ProjectPath(parsed.positional[0]);
    if (projectFile.extension() != ".tvl") {
        return UsageError("join", "the project file must end in .tvl: " + parsed.positional[0]);
    }
    // The name comes from the file: "/work/essays.tvl" gives "essays", and --dsn must match it
    // exactly, including upper and lower case.
    const std::string sname = projectFile.stem().string();
    if (!parsed.HasValue("--dsn")) return UsageError("join", "missing --dsn NAME");
    if (parsed.values.at("--dsn") != sname) {
        return UsageError(
            "join",
            "the project file is named after the data source: " +
                (projectFile.parent_path() / (parsed.values.at("--dsn") + ".tvl")).string());
    }
    if (const std::string refusal = tav::SourceNameRefusal(sname); !refusal.empty()) {
        return UsageError("join", refusal);
    }
    std::vector<std::string> lists[2];
    const char* listOptions[2] = {"--train", "--trial"};
    for (int i = 0; i < 2; ++i) {
        if (parsed.HasValue(listOptions[i])) lists[i] = SplitList(parsed.values.at(listOptions[i]));
    }
    // Lengths are compared only when both lists are present. Giving one list alone, or neither, is
    // allowed.
    if (!lists[0].empty() && !lists[1].empty() && lists[0].size() != lists[1].size()) {
        return UsageError("join", "--train and --trial need as many folders as there are groups");
    }
    // The larger size is the group count, because the lists are now equal or one is empty: three
    // training folders and no trial folders give 3. Zero passes the test below and means that no
    // folders were given.
    const size_t given = std::max(lists[0].size(), lists[1].size());
    if (given == 1 || given > 5) {
        return UsageError("join", "a project has 2 to 5 groups, not " + std::to_string(given));
    }

    Session session(parsed.Has("--yes"));
    tav::ProjectInfo& project = tav::gProject;
    // project refers to the shared object, so this assignment clears it for the code called below
    // as well. Fields not set afterwards keep their initial values.
    project = tav::ProjectInfo{};
    project.sname = sname;
    project.path2root = FolderText(projectFile.parent_path().string());
    project.path2new = parsed.HasValue("--new") ? FolderText(parsed.values.at("--new")) : "";
    project.common = 1000;
    project.rare = 40;
    // The float 0.3 widened to double is slightly more than the double 0.3. RunNew uses the same
    // expression, so both commands store the same default.
    project.lowinfo = static_cast<double>(0.3f);
    if (given > 0) {
        project.incats = static_cast<int16_t>(given);
        tav::ResetGroups(project, project.incats);
        for (size_t g = 1; g <= given; ++g) {
            // Groups count from 1 and list items from 0, hence g - 1. With four groups each prior
            // is 0.25.
            project.priors[g] = 1.0 / static_cast<double>(given);
            if (!lists[0].empty()) project.path2train[g] = FolderText(lists[0][g - 1]);
            if (!lists[1].empty()) project.path2trial[g] = FolderText(lists[1][g - 1]);
        }
    }
    project.dbprogram = "";
    if (const std::string refusal = tav::NewProjectRefusal(project); !refusal.empty()) {
        Message(refusal);
        return kExitUserMustAct;
    }
    tav::ServerProject found;
    if (const std::string refusal = tav::ReadServerProject(sname, found); !refusal.empty()) {
        Message(refusal);
        return kExitUserMustAct;
    }
    // More groups than are in use may be given, but not fewer: with group 4 trained, 3 is refused
    // and 5 passes. Without folders there is no count to compare.
    if (given > 0 && found.groups > static_cast<int>(given)) {
        Message("the project in the data source '" + sname + "' has essays trained in group " +
                std::to_string(found.groups) + ", but only " + std::to_string(given) +
                " groups were given");
        return kExitUserMustAct;
    }
    if (const std::string missing = tav::CompleteJoinedProject(found, project); !missing.empty()) {
        Message(missing);
        return kExitUserMustAct;
    }
    // This runs after CompleteJoinedProject, so that the project is tested in its completed state.
    if (const std::string refusal = tav::FolderRefusal(project); !refusal.empty()) {
        return UsageError("join", refusal);
    }
    tav::EnsureFolder(project.path2root);
    if (!tav::CreateProject(project)) return kExitUserMustAct;
    std::string folders;
    // The loop uses the project's own group count, since given is 0 when no folders were named.
    for (int g = 1; g <= project.incats; ++g) {
        folders += "\n  group " + std::to_string(g) + ": training " + project.path2train[g] +
                   (project.path2trial[g].empty() ? "" : ", trial " + project.path2trial[g]);
    }
    Message("joined the " + std::string(tav::EngineLabel(found.engine)) +
            " project in data source " + sname + ": wrote " + projectFile.string() + " (" +
            std::to_string(project.incats) +
            " groups, equal priors; change them with tavolin-cli edit)" + folders);
    return session.Finish(kExitOk);
}

}  // namespace cli
