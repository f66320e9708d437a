// SPDX-License-Identifier: Apache-2.0
#include "evaluation/subgroups.h"

#include <cmath>
#include <map>

namespace tav {

namespace {

// Sorts a run's essays into subgroups in one pass, keeping a confusion table, a count and score
// sums under each subgroup's name, plus sums over the whole run. A second pass turns each large
// enough subgroup into figures and collects the rest for a note. The whole-run sums give the
// single deviation that divides every subgroup's mean difference. The ordered maps make the output
// come out by name.
struct Sums {
    double n = 0, human = 0, machine = 0, humanSquares = 0;
};

}  // namespace

SubgroupReport CompareSubgroups(const ScoringRunRecord& run, const EssayValues& subgroups,
                                int32_t minEssays) {
    SubgroupReport r;
    r.source = subgroups.source;
    r.minEssays = minEssays;
    std::map<std::string, ConfusionCounts> tables;
    std::map<std::string, Sums> sums;
    std::map<std::string, int64_t> counts;
    Sums all;
    int64_t outside = 0;
    for (const ScoredEssay& e : run.essays) {
        if (e.observed < 1) continue;
        const bool scored = e.predicted > 0;
        if (scored) {
            // Added before the subgroup is looked up, so essays that belong to none still shape
            // the common deviation.
            all.n += 1;
            all.human += e.observed;
            all.humanSquares += static_cast<double>(e.observed) * e.observed;
        }
        const std::optional<std::string> name = ValueOf(subgroups, e);
        if (!name || name->empty()) {
            ++outside;
            continue;
        }
        // Builds the table only at a name's first essay; later essays get the existing one.
        auto [it, fresh] = tables.try_emplace(*name, run.groups);
        it->second.Add(e.observed, e.predicted);
        ++counts[*name];
        if (scored) {
            Sums& s = sums[*name];
            s.n += 1;
            s.human += e.observed;
            s.machine += e.predicted;
        }
    }
    std::optional<double> sd;
    if (all.n > 1) {
        // Sample variance from running sums: scores 1, 2, 3 give (14 - 36 / 3) / 2 = 1.
        const double variance = (all.humanSquares - all.human * all.human / all.n) / (all.n - 1);
        if (variance > 0) sd = std::sqrt(variance);
    }
    std::vector<std::string> hidden;
    for (const auto& [name, table] : tables) {
        // The count includes essays without a prediction, and a subgroup of exactly minEssays is
        // shown.
        if (counts[name] < minEssays) {
            hidden.push_back(name + " (" + std::to_string(counts[name]) + ")");
            continue;
        }
        SubgroupFigures f{name, counts[name], ComputeAgreement(table), std::nullopt};
        const Sums& s = sums[name];
        // s.n counts only the scored essays and may be below the count shown. Sums of 60 machine
        // and 50 human over 20 essays with a deviation of 1 give 0.5.
        if (sd && s.n > 0) f.smd = (s.machine - s.human) / s.n / *sd;
        r.shown.push_back(std::move(f));
    }
    if (!hidden.empty()) {
        std::string list;
        for (const std::string& h : hidden) list += (list.empty() ? "" : ", ") + h;
        const bool one = hidden.size() == 1;
        r.notes.push_back(std::to_string(hidden.size()) + (one ? " subgroup" : " subgroups") +
                          " with fewer than " + std::to_string(minEssays) + " essays " +
                          (one ? "is" : "are") + " not shown: " + list + ".");
    }
    if (outside > 0) {
        r.notes.push_back(std::to_string(outside) +
                          (outside == 1 ? " essay belongs" : " essays belong") +
                          " to no subgroup.");
    }
    if (!sd) r.notes.push_back("The SMD is undefined: the human scores do not vary.");
    return r;
}

}  // namespace tav
