// tavolin-cli stats: the Database Stats report of the Evaluate menu.
#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "training/statistics.h"

namespace cli {

int RunStats(const Args& args) {
    const CommandShape shape{"stats", {}, {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    Session session(parsed.Has("--yes"));
    if (int status = session.Open(ProjectPath(parsed.positional[0])); status != kExitOk) {
        return status;
    }
    tav::DatabaseStats();
    return session.Finish(kExitOk);
}

}  // namespace cli
