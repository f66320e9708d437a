// SPDX-License-Identifier: Apache-2.0
#include "commands/project_status.h"

#include <odelix.h>

#include "project/engine.h"
#include "project/project_info.h"
#include "project/store_sql.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "training/token_store.h"

namespace tav {

std::string ProjectStatusLine() {
    const ProjectInfo& p = gProject;
    if (p.sname.empty() || SQL_DatabaseIsOpen(kDb) == 0) return {};
    std::string line = "Project " + p.sname + " - " + EngineLabel(CurrentEngine());
    // The language the essays are read in; the designed rules' line stays as it always was.
    if (!p.text.Designed())
        line += " - " + p.text.language + " (" + p.text.RulesName() + " text rules)";
    double trained[5] = {};
    if (QueryRow(TrainsizeRowSql(), 5, trained) != 1) return line;
    double total = 0;
    for (int32_t g = 1; g <= p.incats && g <= 5; ++g) total += trained[g - 1];
    // The first thing a new project needs, said where the eye looks for the project's state.
    if (total == 0) {
        return line + " - nothing trained yet: Options > Allow Train Words, then Train > Words";
    }
    line += " - trained essays:";
    for (int32_t g = 1; g <= p.incats && g <= 5; ++g) {
        line += std::string(g > 1 ? "," : "") + " group" + SignedNumberText(g) + ":" +
                SignedNumberText(trained[g - 1]);
    }
    return line;
}

}  // namespace tav
