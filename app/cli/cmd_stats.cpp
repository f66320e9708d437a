// SPDX-License-Identifier: Apache-2.0
// tavolin-cli stats: the Database Stats report of the Evaluate menu, or its figures as JSON.
#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/json_documents.h"
#include "cli/report_output.h"
#include "cli/session.h"
#include "project/project_info.h"
#include "project/server_place.h"
#include "training/statistics.h"
#include "ui/append_output.h"

namespace cli {

// Needs only Open, not OpenTrained, so a project with nothing trained is not refused here for that
// reason. The two branches are separate routes: JSON collects the figures and formats them, while
// the text form leaves both to DatabaseStats.
int RunStats(const Args& args) {
    const CommandShape shape{"stats", {{"--json"}, {}}, {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    Session session(parsed.Has("--yes"));
    if (int status = session.Open(ProjectPath(parsed.positional[0])); status != kExitOk) {
        return status;
    }
    if (parsed.Has("--json")) {
        const tav::DatabaseStatistics s = tav::CollectDatabaseStatistics();
        // The failure is checked before anything is written, so a script gets either a whole
        // document or none.
        if (!s.failure.empty()) {
            Message("statistics stopped: the database failed: " + s.failure);
            return kExitUserMustAct;
        }
        WriteJson(StatsJson(s, ProjectPath(parsed.positional[0])));
    } else {
        tav::AppendOutput(tav::ServerPlaceLine(tav::gProject.sname));
        if (!tav::DatabaseStats()) return kExitUserMustAct;
    }
    return session.Finish(kExitOk);
}

}  // namespace cli
