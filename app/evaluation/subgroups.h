// SPDX-License-Identifier: Apache-2.0
// Agreement by subgroup (prompt, grade, language background): every figure over the essays of
// each subgroup with its n, and the standardized mean difference of the machine in the units of
// the whole set's human scores, so that subgroups compare on one scale. Subgroups with fewer
// essays than the minimum are not shown, since their figures would mostly be noise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/essay_values.h"
#include "scoring/agreement.h"
#include "scoring/run_record.h"

namespace tav {

inline constexpr int32_t kDefaultMinSubgroupEssays = 20;

struct SubgroupFigures {
    std::string name;
    int64_t essays = 0;  // essays of the run in the subgroup
    AgreementFigures figures;
    std::optional<double> smd;  // (mean machine - mean human) / SD of all human scores
};

struct SubgroupReport {
    std::string source;
    int32_t minEssays = kDefaultMinSubgroupEssays;
    std::vector<SubgroupFigures> shown;  // by name
    std::vector<std::string> notes;      // hidden subgroups, essays in none
};

SubgroupReport CompareSubgroups(const ScoringRunRecord& run, const EssayValues& subgroups,
                                int32_t minEssays);

}  // namespace tav
