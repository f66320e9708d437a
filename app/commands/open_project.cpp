// SPDX-License-Identifier: Apache-2.0
#include "commands/open_project.h"

#include <odelix.h>

#include <filesystem>
#include <system_error>

#include "project/database_access.h"
#include "project/database_failure.h"
#include "project/engine.h"
#include "project/project_check.h"
#include "project/project_file.h"
#include "project/provisioning.h"
#include "project/statement_result.h"
#include "project/store_sql.h"
#include "text/store_numbers.h"
#include "training/store_upgrade.h"

namespace tav {

OpenOutcome ReadProjectToOpen(const std::string& path, ProjectInfo& project) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {OpenFault::NoFile, {}};
    if (!ReadProjectFile(path, project)) return {OpenFault::Unreadable, {}};
    if (project.sname.empty()) return {OpenFault::NoName, {}};
    if (project.incats < 1) return {OpenFault::NoGroups, {}};
    // The short name goes into the connection string: it must not carry attributes of its own.
    if (!IsUsableSourceName(project.sname)) return {OpenFault::BadName, {}};
    if (std::string problem = PriorsProblem(path, project); !problem.empty())
        return {OpenFault::Priors, std::move(problem)};
    return {};
}

OpenOutcome OpenProjectDatabase(const ProjectInfo& project) {
    // The project file is outside input: it may only reach the database beside it, or the
    // server data source it names.
    if (std::string refusal = DatabaseAccessRefusal(project); !refusal.empty())
        return {OpenFault::Refused, std::move(refusal)};
    int32_t prompt = 0;
    SQL_ErrorClearAll();
    if (!SQL_Okay(SQL_OpenDatabase(kDb, SourceConnection(ProjectSource(project)), prompt))) {
        // The driver manager's and the driver's own text: a data source not registered, a
        // password refused, a host unknown, no server at a socket.
        return {OpenFault::Unreachable, DatabaseMessage()};
    }
    OpenOutcome outcome;
    std::string error;
    if (!PrepareConnection(error)) {
        outcome = {OpenFault::Unprepared, std::move(error)};
    } else if (std::string refusal = EngineRefusal(project); !refusal.empty()) {
        outcome = {OpenFault::OtherEngine, std::move(refusal)};
    } else if (!Accepted(RunStatement(kStmt, EssayTotalSql()))) {
        // The essay total proves that the data source holds the project's tables.
        outcome = {OpenFault::NoTables, ReadOnlyFolderCause(project)};
    }
    if (!outcome.Ok()) {
        SQL_CloseDatabase(kDb);
        return outcome;
    }
    UpgradeStore();
    return outcome;
}

}  // namespace tav
