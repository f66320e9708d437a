#include "project/compaction.h"

#include <odelix.h>

#include "project/engine.h"
#include "project/statement_result.h"

namespace tav {

bool CompactDatabase() {
    return RunStatement(1, CompactionSql(CurrentEngine())) == StatementResult::Done;
}

}  // namespace tav
