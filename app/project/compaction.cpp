#include "project/compaction.h"

#include <odelix.h>

#include "project/engine.h"
#include "project/statement_result.h"

namespace tav {
namespace {

// MariaDB's OPTIMIZE TABLE result: Table, Op, Msg_type, Msg_text; an "error" row names a table
// that was not optimized (the note that InnoDB recreates the table instead is no error).
std::string OptimizeErrors() {
    std::string errors;
    while (SQL_Okay(SQL_FetchResult(1, 1, 0)) && !SQL_EndOfData(1, 1)) {
        std::string type = SQL_ResultColumnStr(1, 1, 3);
        for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (type != "error") continue;
        errors += (errors.empty() ? "" : "; ") + SQL_ResultColumnStr(1, 1, 1) + ": " +
                  SQL_ResultColumnStr(1, 1, 4);
    }
    return errors;
}

}  // namespace

bool CompactDatabase(std::string* skipped) {
    const Engine engine = CurrentEngine();
    SQL_ErrorClearAll();
    const int32_t rc = SQL_Statement(1, 1, 3, CompactionSql(engine));
    if (ResultOf(rc) != StatementResult::Done) return false;
    std::string why;
    if (engine == Engine::Mariadb) {
        why = OptimizeErrors();
    } else if (engine == Engine::Postgres && rc == 1) {
        // Success with information: the server's warnings, "skipping ..." for each table the
        // user may not vacuum.
        const std::string warnings = DatabaseMessage();
        if (warnings.find("skipping") != std::string::npos) why = warnings;
    }
    SQL_ErrorClearAll();
    if (skipped) *skipped = why;
    return why.empty();
}

}  // namespace tav
