// SPDX-License-Identifier: Apache-2.0
// The data side of the error list: the misclassified essays of a set run (path and detail line
// per entry), what the list needs to build its rows, and the hook through which the list's
// window hands back the training essays the user ticked for untraining.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tav {

inline constexpr std::size_t kMaxListedErrors = 1800;

struct MisclassificationList {
    std::vector<std::string> paths;    // entries numbered from 1 in the window: index + 1
    std::vector<std::string> details;  // observed, predicted and percent per group
    std::size_t capacity = 1;

    std::size_t Count() const { return paths.size(); }
    // Adds an entry while there is room; later ones are only counted in the table.
    void Add(const std::string& path, const std::string& detail);
};

// A Train run's entry starts ticked when the model gave some group 98 percent or more.
bool StartsChecked(const std::string& detail);

// The answer of Untrain: the ticked entries in list order, each the first two characters of its
// detail line followed by its path (untraining reads the path from the third character on).
std::vector<std::string> CheckedEntries(const MisclassificationList& list,
                                        const std::vector<bool>& checked);

// Shows the list modally; returns 1 when the user pressed Untrain with entries ticked, having
// replaced list.paths by CheckedEntries. The desktop program installs its window here; without
// one (command line, tests) the answer is 0 unless the caller installed another.
using ErrorListHook = std::function<int(MisclassificationList& list, int32_t what, int32_t groups)>;
void SetErrorListHook(ErrorListHook hook);
int ShowErrorList(MisclassificationList& list, int32_t what, int32_t groups);

}  // namespace tav
