#include "training/store_upgrade.h"

#include <odelix.h>

#include "project/statement_result.h"
#include "training/store_sql.h"

namespace tav {

bool UpgradeStore() {
    if (Accepted(RunStatement(1, CalibDigestProbeSql()))) return true;
    return Accepted(RunStatement(1, CalibDigestColumnSql()));
}

}  // namespace tav
