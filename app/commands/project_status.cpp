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
    double trained[5] = {};
    if (QueryRow(TrainsizeRowSql(), 5, trained) != 1) return line;
    line += " - trained essays:";
    for (int32_t g = 1; g <= p.incats && g <= 5; ++g) {
        line += std::string(g > 1 ? "," : "") + " group" + SignedNumberText(g) + ":" +
                SignedNumberText(trained[g - 1]);
    }
    return line;
}

}  // namespace tav
