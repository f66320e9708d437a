// SPDX-License-Identifier: Apache-2.0
// tavolin-cli top: the Top Words, Top Word Pairs and Top Args lists of the Evaluate menu, as
// the report or (--json) one JSON document with the tokens whole.
#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/json_documents.h"
#include "cli/report_output.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "commands/top_tokens.h"
#include "project/project_info.h"

namespace cli {

int RunTop(const Args& args) {
    const CommandShape shape{"top", {{"--json"}, {}}, {"PROJECT.tvl", "words|phrases|arguments"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    const int kind = KindNumber(parsed.positional[1]);
    if (kind == 0) {
        return UsageError(
            "top", "the kind is words, phrases or arguments, not '" + parsed.positional[1] + "'");
    }
    Session session(parsed.Has("--yes"));
    if (int status = session.OpenTrainedWords(parsed.positional[0]); status != kExitOk) {
        return status;
    }
    if (!parsed.Has("--json")) {
        tav::ListTopTokens(kind);
        return session.Finish(kExitOk);
    }
    SetReportsShown(false);
    std::vector<tav::TopToken> rows;
    if (!tav::ListTopTokens(kind, &rows)) return session.Finish(kExitUserMustAct);
    WriteJson(TopJson(rows, kind, tav::gProject.incats, ProjectPath(parsed.positional[0])));
    return session.Finish(kExitOk);
}

}  // namespace cli
