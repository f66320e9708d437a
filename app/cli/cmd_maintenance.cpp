// SPDX-License-Identifier: Apache-2.0
// tavolin-cli erase, compact and purge: the maintenance commands of the main window on the
// project's database. Erase and purge ask first; without --yes the answer is no.
#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "commands/maintenance.h"

namespace cli {

// The shape lists no options, yet --yes is accepted because the parser knows it for every command.
// The session takes it to answer the confirmation, and a false result from EraseDatabase becomes
// kExitUserMustAct.
int RunErase(const Args& args) {
    const CommandShape shape{"erase", {}, {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    Session session(parsed.Has("--yes"));
    if (int status = session.Open(ProjectPath(parsed.positional[0])); status != kExitOk) {
        return status;
    }
    return session.Finish(tav::EraseDatabase() ? kExitOk : kExitUserMustAct);
}

int RunCompact(const Args& args) {
    const CommandShape shape{"compact", {}, {"PROJECT.tvl"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    Session session(parsed.Has("--yes"));
    if (int status = session.Open(ProjectPath(parsed.positional[0])); status != kExitOk) {
        return status;
    }
    // The outcome is not returned, so it is read back from the message boxes that the session's
    // window system recorded during this call.
    tav::CompactDatabaseCommand();
    // The command reports only success, with its message box.
    std::string why;
    // The texts are matched literally, so the wording here and in the command must change
    // together. A success box ends the search at once. A failure box leaves its reason in why:
    // "The database was not compacted:\r\ndisk full" gives ": disk full". If several match, the
    // last one counts.
    for (const auto& box : session.Ws().Boxes()) {
        if (box.text == "Database compacted") return session.Finish(kExitOk);
        const std::string head = "The database was not compacted:\r\n";
        if (box.text.compare(0, head.size(), head) == 0) why = ": " + box.text.substr(head.size());
    }
    // Reached whenever no success box was found. Without a recognised failure box either, why is
    // empty and the sentence stands alone.
    Message("the database could not be compacted" + why);
    return kExitUserMustAct;
}

// The kind is checked before the session is created, so a misspelt word is a usage error and the
// project is never opened. KindNumber gives 0 for a word that names no kind.
int RunPurge(const Args& args) {
    const CommandShape shape{"purge", {}, {"PROJECT.tvl", "words|phrases|arguments"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    const int kind = KindNumber(parsed.positional[1]);
    if (kind == 0) {
        return UsageError(
            "purge", "the kind is words, phrases or arguments, not '" + parsed.positional[1] + "'");
    }
    Session session(parsed.Has("--yes"));
    // Unlike erase and compact, this opens through OpenTrained, which is given the words to say
    // when the project has nothing trained.
    if (int status = session.OpenTrained(ProjectPath(parsed.positional[0]),
                                         "nothing trained yet: there is nothing to purge");
        status != kExitOk) {
        return status;
    }
    return session.Finish(tav::PurgeInfrequentTokens(kind) ? kExitOk : kExitUserMustAct);
}

}  // namespace cli
