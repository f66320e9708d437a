#include "project/compaction.h"

#include <odelix.h>

#include "project/engine.h"

namespace tav {

bool CompactDatabase() {
    const int32_t rc = SQL_Statement(1, 1, 3, CompactionSql(CurrentEngine()));
    return rc == 0 || rc == 1;
}

}  // namespace tav
