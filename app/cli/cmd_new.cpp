// SPDX-License-Identifier: Apache-2.0
// tavolin-cli new: creates a project as Done of the project dialog does for a new project -
// project file, group folders, recent-project entry, database and data source.
#include <filesystem>

#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/missing_folders.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "commands/new_project.h"
#include "project/engine.h"
#include "project/project_file.h"
#include "project/project_form.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "project/text_rules_choice.h"

namespace cli {

namespace {

// Reads a non-negative threshold; 0 stays 0 (the caller applies the default).
bool Threshold(const ParsedArgs& parsed, const std::string& option, double& value,
               std::string& error) {
    // Set first, so that an absent option succeeds with 0. The caller cannot tell that from an
    // explicit 0 and gives both the default. The error text is filled only when the result is
    // false.
    value = 0;
    if (!parsed.HasValue(option)) return true;
    if (!ParseNumber(parsed.values.at(option), value) || value < 0) {
        error = option + " needs a number of at least 0, not '" + parsed.values.at(option) + "'";
        return false;
    }
    return true;
}

}  // namespace

// Works in stages: all options are checked, the global project is filled, the refusals that need a
// filled project are asked for, and only then are tables, folders and the project file made. A new
// check belongs before the first of those writes, or a refused project would leave something
// behind.
int RunNew(const Args& args) {
    const CommandShape shape{
        "new",
        {{"--create-folders"},
         {"--groups", "--train", "--trial", "--new", "--priors", "--common", "--rare", "--lowinfo",
          "--dsn", "--text", "--language", "--stopwords", "--encoding"}},
        {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;

    const std::filesystem::path projectFile = ProjectPath(parsed.positional[0]);
    if (projectFile.extension() != ".tvl") {
        return UsageError("new", "the project file must end in .tvl: " + parsed.positional[0]);
    }
    // The file name without its extension is the project's name and also its data source name:
    // "/work/essays.tvl" gives "essays". That is why the name is tested for use as a source name.
    const std::string sname = projectFile.stem().string();
    if (const std::string refusal = tav::SourceNameRefusal(sname); !refusal.empty()) {
        return UsageError("new", refusal);
    }

    long groups = 0;
    if (!parsed.HasValue("--groups")) return UsageError("new", "missing --groups N");
    // The range also keeps the later cast to int16_t lossless.
    if (!ParseInt(parsed.values.at("--groups"), groups) || groups < 2 || groups > 5) {
        return UsageError("new", "--groups needs a number from 2 to 5, not '" +
                                     parsed.values.at("--groups") + "'");
    }
    // Index 0 holds the training folders and index 1 the trial folders, in the order of
    // listOptions. The loop relies on that pairing, and so do the assignments to the project
    // further down.
    std::vector<std::string> lists[2];
    const char* listOptions[2] = {"--train", "--trial"};
    for (int i = 0; i < 2; ++i) {
        const std::string option = listOptions[i];
        if (!parsed.HasValue(option)) return UsageError("new", "missing " + option + " DIRS");
        lists[i] = SplitList(parsed.values.at(option));
        // One folder per group, in group order: "--groups 3 --train a,b" is refused with the count
        // 2. An empty text splits into no items and fails here too.
        if (static_cast<long>(lists[i].size()) != groups) {
            return UsageError("new", option + " needs " + std::to_string(groups) +
                                         " folders separated by commas, not " +
                                         std::to_string(lists[i].size()));
        }
        // The count alone would let an empty name through.
        for (const std::string& folder : lists[i]) {
            if (folder.empty()) return UsageError("new", option + " holds an empty folder");
        }
    }
    // Indexed by group from 1, like the project's own arrays, so slot 0 goes unused and the size
    // is groups + 1. The split items start at 0, hence the g - 1 below. Without --priors every
    // entry stays 0, which later means equal shares.
    std::vector<double> priors(groups + 1, 0.0);
    if (parsed.HasValue("--priors")) {
        const std::vector<std::string> items = SplitList(parsed.values.at("--priors"));
        if (static_cast<long>(items.size()) != groups) {
            return UsageError(
                "new", "--priors needs " + std::to_string(groups) + " numbers separated by commas");
        }
        for (long g = 1; g <= groups; ++g) {
            if (!ParseNumber(items[g - 1], priors[g]) || priors[g] < 0) {
                return UsageError("new",
                                  "--priors: '" + items[g - 1] + "' is not a number of at least 0");
            }
        }
    }
    double common = 0, rare = 0, lowinfo = 0;
    std::string error;
    // Evaluation stops at the first bad threshold, so error describes that one and is not
    // overwritten by a later one.
    if (!Threshold(parsed, "--common", common, error) ||
        !Threshold(parsed, "--rare", rare, error) ||
        !Threshold(parsed, "--lowinfo", lowinfo, error)) {
        return UsageError("new", error);
    }
    // Leaving --new out is allowed and gives an empty folder in the project; giving it with an
    // empty value is not.
    if (parsed.HasValue("--new") && parsed.values.at("--new").empty()) {
        return UsageError("new", "--new needs a folder");
    }

    // Unicode's rules unless the byte rules are asked for.
    tav::TextRules rules;
    // An absent option and one given as empty come out the same, as an empty text.
    const auto given = [&](const char* option) {
        return parsed.HasValue(option) ? parsed.values.at(option) : std::string();
    };
    // An empty name bypasses ProjectPath, so that "no stop word file" reaches ChooseTextRules as
    // an empty text and not as some path.
    const std::string stopWords = given("--stopwords");
    if (std::string refusal = tav::ChooseTextRules(
            given("--text"), given("--language"),
            stopWords.empty() ? stopWords : ProjectPath(stopWords), given("--encoding"), rules);
        !refusal.empty()) {
        return UsageError("new", refusal);
    }

    const bool onSource = parsed.HasValue("--dsn");
    // The tables are later created on the source called sname, so a different --dsn would put them
    // somewhere other than where the user asked.
    if (onSource && parsed.values.at("--dsn") != sname) {
        return UsageError(
            "new", "with --dsn the project file is named after the data source: " +
                       (projectFile.parent_path() / (parsed.values.at("--dsn") + ".tvl")).string());
    }

    Session session(parsed.Has("--yes"));
    // The fields in the order Done sets them.
    tav::ProjectInfo& project = tav::gProject;
    project.incats = static_cast<int16_t>(groups);
    project.sname = sname;
    project.path2root = FolderText(projectFile.parent_path().string());
    project.path2msa.clear();
    project.path2new = parsed.HasValue("--new") ? FolderText(parsed.values.at("--new")) : "";
    // 0 means "use the default" for all three thresholds, so "--rare 0" stores 40 and not 0. The
    // last default is the float 0.3 widened to double, about 0.30000001, which is not equal to the
    // double literal 0.3.
    project.common = common != 0 ? common : 1000;
    project.rare = rare != 0 ? rare : 40;
    project.lowinfo = lowinfo != 0 ? lowinfo : static_cast<double>(0.3f);
    project.text = rules;
    // Comes ahead of the loops, which then fill the group entries from 1 to groups.
    tav::ResetGroups(project, project.incats);
    double sum = 0;
    for (long g = 1; g <= groups; ++g) {
        project.path2train[g] = FolderText(lists[0][g - 1]);
        project.path2trial[g] = FolderText(lists[1][g - 1]);
        project.priors[g] = priors[g];
        sum += priors[g];
    }
    // A second loop, because the sum must be complete before anything is divided. Priors 2,1,1
    // have the sum 4 and become 0.5, 0.25 and 0.25. When all are 0 or none were given, the
    // division would be by zero, so each group gets 1/groups, for example 0.25 with four groups.
    for (long g = 1; g <= groups; ++g) {
        project.priors[g] = sum != 0 ? project.priors[g] / sum : 1.0 / groups;
    }
    if (const std::string refusal = tav::FolderRefusal(project); !refusal.empty()) {
        return UsageError("new", refusal);
    }
    // Checked before anything is written, so that a refused project leaves no file behind.
    project.dbprogram = onSource ? "" : tav::kSqliteKind;
    if (const std::string refusal = tav::NewProjectRefusal(project); !refusal.empty()) {
        Message(refusal);
        return kExitUserMustAct;
    }
    // The last check before anything is created on a data source; a value in stop is the exit
    // status to return.
    if (auto stop = RefuseMissingFolders(project, parsed, false)) return *stop;
    if (onSource) {
        // The tables first: a data source that cannot take them leaves no project file behind.
        tav::Engine engine = tav::Engine::Other;
        if (const std::string failure = tav::CreateTablesOnDataSource(sname, engine, project.text);
            !failure.empty()) {
            Message(failure);
            return kExitUserMustAct;
        }
        // Must be set before CreateProject, which receives the project with the engine that
        // CreateTablesOnDataSource found.
        project.dbprogram = tav::DbProgramOf(engine);
    }
    // Made only now that every check has passed. path2msa was cleared above and path2new is empty
    // without --new, so these calls can receive an empty text.
    tav::EnsureFolder(project.path2root);
    tav::EnsureFolder(project.path2msa);
    tav::EnsureFolder(project.path2new);
    if (!tav::CreateProject(project)) return kExitUserMustAct;
    if (onSource) {
        Message("created " + projectFile.string() + " (data source " + sname + ", " +
                tav::EngineLabel(tav::EngineOfDbProgram(project.dbprogram)) + ")");
        return session.Finish(kExitOk);
    }
    Message("created " + projectFile.string() + " (data source " + tav::ProjectSource(project) +
            ", database " + tav::DatabaseFile(project) + ")");
    return session.Finish(kExitOk);
}

}  // namespace cli
