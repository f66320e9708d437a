// SPDX-License-Identifier: Apache-2.0
// tavolin-cli: scores essays from scripts and servers, where no window can open. This entry
// only finds the subcommand and hands it the remaining words.
#include <cstdio>
#include <map>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/interrupts.h"
#include "cli/pictures_output.h"
#include "cli/usage.h"
#include "text/version.h"

// Matches the first word against a table of commands and turns the chosen command's result into
// the process's exit status. Help and version requests are answered before the table is consulted.
// For a command, the pictures hand-over comes first, then the interrupt handlers, then the command
// itself with the words after its name. A signal noted by then overrides the status that the
// command returned.
int main(int argc, char** argv) {
    using Command = int (*)(const cli::Args&);
    static const std::map<std::string, Command> commands = {
        {"new", cli::RunNew},           {"train", cli::RunTrain},
        {"score", cli::RunScore},       {"untrain", cli::RunUntrain},
        {"stats", cli::RunStats},       {"erase", cli::RunErase},
        {"compact", cli::RunCompact},   {"top", cli::RunTop},
        {"purge", cli::RunPurge},       {"agreement", cli::RunAgreement},
        {"crossval", cli::RunCrossval}, {"edit", cli::RunEdit},
        {"relink", cli::RunRelink},     {"export", cli::RunExport},
        {"import", cli::RunImport},     {"report", cli::RunReport},
        {"join", cli::RunJoin},
    };
    if (argc < 2) return cli::UsageError("", "missing command");
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        // "help COMMAND" is that command's help, as "COMMAND --help" is.
        if (argc > 3) return cli::UsageError("help", "one command at a time");
        // With "help score" argc is 3 and argv[2] is "score"; a bare "help" has argc 2 and falls
        // through to the general text.
        if (argc == 3) {
            const std::string help = cli::CommandHelp(argv[2]);
            if (help.empty())
                return cli::UsageError("", "unknown command '" + std::string(argv[2]) + "'");
            std::fputs(help.c_str(), stdout);
            return cli::kExitOk;
        }
        std::fputs(cli::GeneralHelp().c_str(), stdout);
        return cli::kExitOk;
    }
    if (name == "--version" || name == "-V") {
        if (argc > 2)
            return cli::UsageError(
                "", "unexpected argument '" + std::string(argv[2]) + "' after " + name);
        std::printf("tavolin-cli %s\n", tav::ProgramVersion());
        return cli::kExitOk;
    }
    auto it = commands.find(name);
    if (it == commands.end()) return cli::UsageError("", "unknown command '" + name + "'");
    // The hand-over takes the whole argv, since it skips the first two words itself and passes the
    // same array on to the program it starts. A value means stop with that status; empty means the
    // command runs here.
    if (const auto handedOver = cli::HandOverPictures(name, argv)) return *handedOver;
    cli::InstallInterruptHandlers();
    const int status = it->second(cli::Args(argv + 2, argv + argc));
    // Asked only after the command has returned, so a nonzero value replaces even a success. 130
    // is the shell's 128 plus SIGINT's 2; any other nonzero value gets the SIGTERM message.
    if (const int interrupted = cli::InterruptedStatus()) {
        std::fputs(
            interrupted == 130
                ? "tavolin-cli: interrupted (SIGINT); nothing of the unfinished batch was kept\n"
                : "tavolin-cli: terminated (SIGTERM); nothing of the unfinished batch was kept\n",
            stderr);
        return interrupted;
    }
    return status;
}
