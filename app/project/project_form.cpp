// SPDX-License-Identifier: Apache-2.0
#include "project/project_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "project/project_file.h"
#include "project/text_rules_choice.h"
#include "text/number_text.h"

namespace tav {
namespace {

constexpr char kNumberCharacters[] = ".0123456789";

double Round6(double value) {
    return std::round(value * 1e6) / 1e6;
}

std::string TrimBlanks(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// A threshold as the edit boxes show it: a fixed number of decimals, no 0 before the point of a
// fraction, right-aligned in the width of the masks "######.#" (8) and "######.##" (9).
std::string ThresholdText(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    return PadField(text, std::max<int>(7 + decimals, static_cast<int>(text.size())), 1);
}

}  // namespace

bool IsDatabaseKind(const std::string& kind) {
    for (const DatabaseKindOption& option : kDatabaseKinds) {
        if (kind == option.kind) return true;
    }
    return false;
}

ProjectForm FormForProject(const ProjectInfo& open, int16_t mode) {
    ProjectDialogState& state = gProjectDialogState;
    if (!IsDatabaseKind(state.dbKind)) state.dbKind = kSqliteKind;
    // Editing keeps the database the project already has.
    if (mode == kEditProjectMode && IsDatabaseKind(open.dbprogram)) state.dbKind = open.dbprogram;
    // A file may claim fewer or more groups than the dialog offers.
    state.groups = open.incats >= 1 ? std::clamp<int16_t>(open.incats, 2, kMaxGroups) : 2;

    ProjectForm form;
    form.mode = mode;
    form.groups = state.groups;
    form.dbKind = state.dbKind;
    if (mode != kEditProjectMode) return form;

    form.sname = open.sname;
    form.root = open.path2root;
    form.msa = open.path2msa;
    form.newFiles = open.path2new;
    for (int g = 1; g <= form.groups; ++g) {
        const size_t i = static_cast<size_t>(g);
        if (i < open.path2train.size()) form.train[i] = open.path2train[i];
        if (i < open.path2trial.size()) form.trial[i] = open.path2trial[i];
        if (i < open.priors.size()) form.priors[i] = PriorText(open.priors[i]);
    }
    form.common = ThresholdText(open.common, 1);
    form.rare = ThresholdText(open.rare, 1);
    form.lowinfo = ThresholdText(open.lowinfo, 2);
    form.textRules = open.text.RulesName();
    form.language = open.text.language;
    form.stopWords = open.text.stopWordFile;
    form.encoding = open.text.encoding;
    return form;
}

std::string FilteredNumberText(const std::string& text, bool capAtOne) {
    const size_t bad = text.find_first_not_of(kNumberCharacters);
    if (bad != std::string::npos) {
        std::string kept = text;
        kept.erase(std::remove(kept.begin(), kept.end(), text[bad]), kept.end());
        return kept;
    }
    if (capAtOne && LeadingNumber(text) > 1) return TrimBlanks(text.substr(1));
    return text;
}

PriorBalance BalancePriors(const ProjectForm& form) {
    PriorBalance balance;
    double sum = 0;
    for (int g = 1; g < form.groups; ++g) sum += LeadingNumber(form.priors[static_cast<size_t>(g)]);
    if (sum == 0) return balance;
    balance.set = true;
    balance.tooMuch = sum > 1;
    balance.lastText = UnsignedNumberText(Round6(1 - sum));
    return balance;
}

std::string PriorText(double prior) {
    return UnsignedNumberText(Round6(prior));
}

std::string UniformPriorText(int16_t groups) {
    return UnsignedNumberText(Round6(1.0 / groups));
}

std::string ApplyProjectForm(const ProjectForm& form, ProjectInfo& project) {
    const int16_t groups = std::clamp<int16_t>(form.groups, 2, kMaxGroups);
    const bool sameGroups = project.incats == groups;
    project.sname = TrimBlanks(form.sname);
    if (project.sname.empty()) return kNeedShortName;
    // The project's file, database and log go into this folder; the process's current folder
    // is no place for them, and a relative path would not find them again from elsewhere.
    std::string root = TrimBlanks(form.root);
    if (root.empty()) return kNeedProjectFolder;
    std::error_code ec;
    if (const auto absolute = std::filesystem::absolute(root, ec); !ec) {
        root = absolute.lexically_normal().string();
    }
    if (std::string refusal = ChooseTextRules(form.textRules, form.language, form.stopWords,
                                              form.encoding, project.text);
        !refusal.empty())
        return refusal;
    project.incats = groups;
    project.path2root = root;
    // Compaction runs inside the database, so this folder only travels with the file.
    project.path2msa = form.msa;
    project.path2new = form.newFiles;

    project.common = LeadingNumber(form.common);
    project.rare = LeadingNumber(form.rare);
    project.lowinfo = LeadingNumber(form.lowinfo);
    if (project.common == 0) project.common = 1000;
    if (project.rare == 0) project.rare = 40;
    if (project.lowinfo == 0) project.lowinfo = static_cast<double>(0.3f);

    // A prior shown rounded and left as it was keeps its stored value, so that Done without a
    // change does not move the priors by their rounding.
    const std::vector<double> before = project.priors;
    ResetGroups(project, groups);
    double sum = 0;
    for (int g = 1; g <= groups; ++g) {
        const size_t i = static_cast<size_t>(g);
        project.path2train[i] = form.train[i];
        project.path2trial[i] = form.trial[i];
        const bool unchanged =
            sameGroups && i < before.size() && form.priors[i] == PriorText(before[i]);
        project.priors[i] = unchanged ? before[i] : std::fabs(LeadingNumber(form.priors[i]));
        sum += project.priors[i];
    }
    for (int g = 1; g <= groups; ++g) {
        double& prior = project.priors[static_cast<size_t>(g)];
        prior = sum != 0 ? prior / sum : 1.0 / groups;
    }
    EnsureFolder(project.path2root);
    EnsureFolder(project.path2new);
    project.dbprogram = form.dbKind.empty() ? kSqliteKind : form.dbKind;
    return {};
}

}  // namespace tav
