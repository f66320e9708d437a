// SPDX-License-Identifier: Apache-2.0
#include "scoring/error_list.h"

namespace tav {

namespace {
// Collects misclassified essays up to a capacity, extracts the ticked ones and hands the list to
// an installable window function. That function is process-wide state: SetErrorListHook replaces
// it and ShowErrorList calls it.
ErrorListHook& Hook() {
    static ErrorListHook hook;
    return hook;
}
}  // namespace

void MisclassificationList::Add(const std::string& path, const std::string& detail) {
    if (paths.size() >= capacity) return;
    paths.push_back(path);
    details.push_back(detail);
}

bool StartsChecked(const std::string& detail) {
    // The leading blank and the point pin the whole number: " 98.4" matches, "198.4" does not.
    return detail.find(" 98.") != std::string::npos || detail.find(" 99.") != std::string::npos ||
           detail.find(" 100.") != std::string::npos;
}

std::vector<std::string> CheckedEntries(const MisclassificationList& list,
                                        const std::vector<bool>& checked) {
    std::vector<std::string> entries;
    // Entries beyond the end of checked count as not ticked.
    for (std::size_t i = 0; i < list.Count() && i < checked.size(); ++i) {
        if (checked[i]) entries.push_back(list.details[i].substr(0, 2) + list.paths[i]);
    }
    return entries;
}

void SetErrorListHook(ErrorListHook hook) {
    Hook() = std::move(hook);
}

int ShowErrorList(MisclassificationList& list, int32_t what, int32_t groups) {
    return Hook() ? Hook()(list, what, groups) : 0;
}

}  // namespace tav
