// SPDX-License-Identifier: Apache-2.0
// tavolin-cli edit: changes a project's values as Edit Project does - the same form, the same
// checks, the project file rewritten as a whole - taking only the values given; the others
// stay exactly as the file holds them.
#include <array>
#include <utility>

#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/missing_folders.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "commands/project_dialog.h"
#include "project/project_form.h"
#include "project/project_info.h"
#include "project/write_log.h"
#include "text/number_text.h"

namespace cli {

namespace {

// "G=DIR" for a group of the project: the folder made absolute, or a usage error.
std::string GroupFolder(const std::string& option, const std::string& value, int groups,
                        long& group, std::string& folder) {
    const size_t eq = value.find('=');
    if (eq == std::string::npos || !ParseInt(value.substr(0, eq), group) || group < 1 ||
        group > groups || eq + 1 == value.size()) {
        return option + " needs G=DIR with G from 1 to " + std::to_string(groups) + ", not '" +
               value + "'";
    }
    folder = ProjectPath(value.substr(eq + 1));
    if (folder.back() != '/') folder += '/';
    return {};
}

}  // namespace

int RunEdit(const Args& args) {
    const CommandShape shape{"edit",
                             {{"--create-folders"},
                              {"--priors", "--common", "--rare", "--lowinfo", "--new", "--text",
                               "--language", "--stopwords", "--encoding"},
                              {"--train-folder", "--trial-folder"}},
                             {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    Session session(parsed.Has("--yes"));
    const std::string projectFile = ProjectPath(parsed.positional[0]);
    // New text rules are refused while anything is trained, which only the database says.
    const bool newRules = parsed.HasValue("--text") || parsed.HasValue("--language") ||
                          parsed.HasValue("--stopwords") || parsed.HasValue("--encoding");
    if (int status = newRules ? session.Open(projectFile) : session.ReadProject(projectFile);
        status != kExitOk)
        return status;
    tav::ProjectInfo& project = tav::gProject;

    tav::ProjectForm form = tav::FormForProject(project, tav::kEditProjectMode);
    const int groups = form.groups;
    // Values not given keep every digit the file holds (the boxes would round them).
    form.common = tav::UnsignedNumberText(project.common);
    form.rare = tav::UnsignedNumberText(project.rare);
    form.lowinfo = tav::UnsignedNumberText(project.lowinfo);
    const std::pair<const char*, std::string*> thresholds[] = {
        {"--common", &form.common}, {"--rare", &form.rare}, {"--lowinfo", &form.lowinfo}};
    for (const auto& [option, box] : thresholds) {
        if (!parsed.HasValue(option)) continue;
        double value = 0;
        const std::string& text = parsed.values.at(option);
        if (!ParseNumber(text, value) || value < 0) {
            return UsageError(
                "edit", std::string(option) + " needs a number of at least 0, not '" + text + "'");
        }
        *box = text;
    }
    if (parsed.HasValue("--priors")) {
        const std::vector<std::string> items = SplitList(parsed.values.at("--priors"));
        if (static_cast<int>(items.size()) != groups) {
            return UsageError("edit", "--priors needs " + std::to_string(groups) +
                                          " numbers separated by commas");
        }
        for (int g = 1; g <= groups; ++g) {
            double prior = 0;
            if (!ParseNumber(items[g - 1], prior) || prior < 0) {
                return UsageError("edit",
                                  "--priors: '" + items[g - 1] + "' is not a number of at least 0");
            }
            form.priors[g] = items[g - 1];
        }
    }
    if (parsed.HasValue("--text")) form.textRules = parsed.values.at("--text");
    if (parsed.HasValue("--language")) form.language = parsed.values.at("--language");
    if (parsed.HasValue("--stopwords"))
        form.stopWords = parsed.values.at("--stopwords").empty()
                             ? std::string()
                             : ProjectPath(parsed.values.at("--stopwords"));
    if (parsed.HasValue("--encoding")) form.encoding = parsed.values.at("--encoding");
    if (parsed.HasValue("--new")) form.newFiles = ProjectPath(parsed.values.at("--new")) + "/";
    const std::pair<const char*, std::array<std::string, tav::kMaxGroups + 1>*> folders[] = {
        {"--train-folder", &form.train}, {"--trial-folder", &form.trial}};
    for (const auto& [option, boxes] : folders) {
        if (!parsed.lists.count(option)) continue;
        for (const std::string& value : parsed.lists.at(option)) {
            long group = 0;
            std::string folder;
            if (std::string error = GroupFolder(option, value, groups, group, folder);
                !error.empty()) {
                return UsageError("edit", error);
            }
            (*boxes)[group] = folder;
        }
    }
    // The folders the edited project would name; missing values are the dialog's to say.
    if (tav::ProjectInfo edited = project; tav::ApplyProjectForm(form, edited).empty()) {
        if (auto stop = RefuseMissingFolders(edited, parsed, true)) return *stop;
    }
    // Done of the dialog: its checks, then the project file rewritten.
    if (!tav::ProjectDialogDone(form)) return kExitUserMustAct;
    tav::WriteLog("Database " + project.sname + " edited");
    Message("edited " + projectFile);
    return session.Finish(kExitOk);
}

}  // namespace cli
