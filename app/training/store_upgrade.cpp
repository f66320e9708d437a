#include "training/store_upgrade.h"

#include <odelix.h>

#include "training/store_sql.h"

namespace tav {

bool UpgradeStore() {
    if (SQL_Okay(SQL_Statement(1, 1, 3, CalibDigestProbeSql()))) return true;
    return SQL_Okay(SQL_Statement(1, 1, 3, CalibDigestColumnSql()));
}

}  // namespace tav
