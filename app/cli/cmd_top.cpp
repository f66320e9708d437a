// SPDX-License-Identifier: Apache-2.0
// tavolin-cli top: the Top Words, Top Word Pairs and Top Args lists of the Evaluate menu.
#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "commands/top_tokens.h"

namespace cli {

// The kind is checked before the session opens, so a wrong word is reported as a usage error even
// when the project cannot be opened.
int RunTop(const Args& args) {
    const CommandShape shape{"top", {}, {"PROJECT.tvl", "words|phrases|arguments"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    const int kind = KindNumber(parsed.positional[1]);
    if (kind == 0) {
        return UsageError(
            "top", "the kind is words, phrases or arguments, not '" + parsed.positional[1] + "'");
    }
    Session session(parsed.Has("--yes"));
    // OpenTrained takes the message to show when nothing is trained; it repeats the project as the
    // user typed it, so the suggested command can be copied.
    if (int status = session.OpenTrained(ProjectPath(parsed.positional[0]),
                                         "nothing trained yet: run 'tavolin-cli train " +
                                             parsed.positional[0] + " words' first");
        status != kExitOk) {
        return status;
    }
    // ListTopTokens hands back no result that is used here, so the status is kExitOk once it
    // returns.
    tav::ListTopTokens(kind);
    return session.Finish(kExitOk);
}

}  // namespace cli
