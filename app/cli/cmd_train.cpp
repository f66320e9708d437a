// SPDX-License-Identifier: Apache-2.0
// tavolin-cli train and untrain: the Train menu's runs and the error list's Untrain, on files
// named on the command line.
#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "project/store_sql.h"
#include "training/token_store.h"
#include "training/training_run.h"
#include "training/untrain_files.h"

namespace cli {

namespace {

// The path under which calib knows a trained file: the absolute form that the project's
// folders give, else the text as written; empty when neither is trained for any kind.
std::string TrainedPath(const std::string& argument) {
    for (const std::string& path : {ProjectPath(argument), argument}) {
        double row[4] = {0, 0, 0, 0};
        if (tav::QueryRow(tav::CalibRowSql(path), 4, row) == 1 &&
            (row[0] != 0 || row[1] != 0 || row[2] != 0)) {
            return path;
        }
    }
    return {};
}

}  // namespace

int RunTrain(const Args& args) {
    const CommandShape shape{"train", {}, {"PROJECT.tvl", "words|phrases|arguments"}};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    const int kind = KindNumber(parsed.positional[1]);
    if (kind == 0) {
        return UsageError(
            "train", "the kind is words, phrases or arguments, not '" + parsed.positional[1] + "'");
    }
    Session session(parsed.Has("--yes"));
    if (int status = session.Open(ProjectPath(parsed.positional[0])); status != kExitOk) {
        return status;
    }
    // What was not done (the database stopped the run, a group skipped, a file not read) has
    // been told; the status tells scripts it did not finish.
    return session.Finish(tav::TrainKind(kind) ? kExitOk : kExitUserMustAct);
}

int RunUntrain(const Args& args) {
    const CommandShape shape{"untrain", {}, {"PROJECT.tvl", "FILE"}, true};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    Session session(parsed.Has("--yes"));
    if (int status = session.Open(ProjectPath(parsed.positional[0])); status != kExitOk) {
        return status;
    }
    // Untraining counts a file it does not know as removed; name those instead.
    std::vector<std::string> entries;
    bool unknown = false;
    for (size_t i = 1; i < parsed.positional.size(); ++i) {
        const std::string path = TrainedPath(parsed.positional[i]);
        if (path.empty()) {
            Message("not a trained essay of this project: " + parsed.positional[i]);
            unknown = true;
        } else {
            entries.push_back("  " + path);
        }
    }
    if (entries.empty()) return kExitUserMustAct;
    const bool allRemoved = tav::UntrainFiles(entries);
    return session.Finish(allRemoved && !unknown ? kExitOk : kExitUserMustAct);
}

}  // namespace cli
