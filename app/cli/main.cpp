// tavolin-cli: scores essays from scripts and servers, where no window can open. This entry
// only finds the subcommand and hands it the remaining words.
#include <cstdio>
#include <map>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/usage.h"

int main(int argc, char** argv) {
    using Command = int (*)(const cli::Args&);
    static const std::map<std::string, Command> commands = {
        {"new", cli::RunNew},           {"train", cli::RunTrain},
        {"score", cli::RunScore},       {"untrain", cli::RunUntrain},
        {"stats", cli::RunStats},       {"erase", cli::RunErase},
        {"compact", cli::RunCompact},   {"top", cli::RunTop},
        {"purge", cli::RunPurge},       {"agreement", cli::RunAgreement},
        {"crossval", cli::RunCrossval}, {"report", cli::RunReport},
    };
    if (argc < 2) return cli::UsageError("", "missing command");
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        std::fputs(cli::GeneralHelp().c_str(), stdout);
        return cli::kExitOk;
    }
    auto it = commands.find(name);
    if (it == commands.end()) return cli::UsageError("", "unknown command '" + name + "'");
    return it->second(cli::Args(argv + 2, argv + argc));
}
