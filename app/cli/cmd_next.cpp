// SPDX-License-Identifier: Apache-2.0
// tavolin-cli next and assign: the teacher's loop without a window. next ranks the unscored
// essays most worth scoring by hand; assign puts one into a group's training folder and trains
// it at once, and assign --undo takes the last one back.
#include <cstdio>

#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/json_documents.h"
#include "cli/report_output.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "project/project_info.h"
#include "scoring/essay_pool.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "training/assignment.h"
#include "training/scoring_options.h"
#include "training/training_run.h"
#include "ui/append_output.h"

namespace cli {

namespace {

// Pads the number to five characters so the group columns line up: 0.256 gives " 25.6 %" and 1
// gives "100.0 %". The cast is needed because %f takes a double, and passing a long double through
// the variable arguments would be undefined.
std::string Percent(long double p) {
    char text[16];
    std::snprintf(text, sizeof text, "%5.1f %%", static_cast<double>(p * 100));
    return text;
}

// Builds the whole text in the order of ranked, two lines per essay. Each entry's index points
// into both pool and scored.scores, so the two must still have the order they had when the ranking
// was made. Lines end in CR LF.
std::string NextReport(const std::vector<tav::PoolEssay>& pool, const tav::PoolScores& scored,
                       const std::vector<tav::RankedEssay>& ranked, tav::RankStrategy strategy) {
    std::string report = "Essays to score next (" + std::string(tav::RankStrategyName(strategy)) +
                         "): " + std::to_string(ranked.size()) + " of" +
                         tav::SignedNumberText(static_cast<double>(pool.size())) +
                         " unscored essays\r\n";
    int rank = 0;
    for (const tav::RankedEssay& e : ranked) {
        report += std::to_string(++rank) + ". " + pool[e.index].path + "\r\n   ";
        const tav::GroupScores& p = scored.scores[e.index];
        // Scores are indexed by group number, so slot 0 is passed over and p.size() is one more
        // than the number of groups shown.
        for (std::size_t g = 1; g < p.size(); ++g) {
            report += " " + std::to_string(g) + ":" + Percent(p[g]);
        }
        report += "  predicted " + std::to_string(e.predicted) + ", runner-up " +
                  std::to_string(e.runnerUp) + "; " + e.why + "\r\n";
    }
    return report;
}

}  // namespace

// Checks every argument before the project is opened, then reads the folder, drops the trained
// essays, ranks the rest and prints them as text or JSON. Helpers that can end the command return
// an optional exit status, and an empty one means carry on.
int RunNext(const Args& args) {
    const CommandShape shape{
        "next",
        {{"--json", "--words", "--phrases", "--arguments"}, {"--count", "--strategy", "--model"}},
        {"PROJECT.tvl"},
        true};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    tav::RankStrategy strategy = tav::RankStrategy::Margin;
    if (parsed.HasValue("--strategy") &&
        !tav::ParseRankStrategy(parsed.values.at("--strategy"), strategy)) {
        return UsageError("next", "--strategy is margin, entropy or diverse, not '" +
                                      parsed.values.at("--strategy") + "'");
    }
    std::size_t count = 10;
    if (parsed.HasValue("--count")) {
        const std::string& text = parsed.values.at("--count");
        char* end = nullptr;
        // The end pointer catches trailing text: "12x" stops at x and is refused, while "0" and
        // "-3" fail the n < 1 test. Digits too large for a long come back as LONG_MAX, which
        // passes and simply asks for a very long list.
        const long n = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || n < 1) {
            return UsageError("next", "--count is a whole number from 1, not '" + text + "'");
        }
        count = static_cast<std::size_t>(n);
    }
    int32_t model = tav::kModelMultinomial;
    if (auto stop = ModelOption(parsed, "next", model)) return *stop;
    // The second argument is either a keyword or a folder, and the keyword wins. A folder that is
    // itself called new or table has to be written as ./new or ./table to be taken as a path.
    std::string source = parsed.positional.size() > 1 ? parsed.positional[1] : "new";
    if (source == "table") {
        return UsageError("next", "essays from a table are not supported yet: give new or DIR");
    }
    if (parsed.positional.size() > 2) {
        return UsageError("next", "unexpected argument '" + parsed.positional[2] + "'");
    }
    Session session(parsed.Has("--yes"));
    if (int status = session.OpenTrainedWords(parsed.positional[0]); status != kExitOk) {
        return status;
    }
    // Has to come after the project is opened, since the default folder is the one the project
    // names.
    const std::string folder = source == "new" ? tav::gProject.path2new : FolderText(source);
    if (folder.empty()) {
        Message("the project names no folder of new essays: give DIR");
        return kExitUserMustAct;
    }
    std::vector<tav::PoolEssay> pool;
    std::vector<std::string> unread;
    if (!tav::ReadEssayPool(folder, pool, unread)) {
        Message("cannot list the folder " + folder);
        return kExitUserMustAct;
    }
    // Unreadable files are named but do not stop the ranking, and they leave the exit status as it
    // is.
    for (const std::string& u : unread) Message("not read: " + u);
    // Must run before the ranking: the ranked entries refer to essays by position in pool, so
    // removing any later would make those positions point at other essays.
    if (!tav::DropTrainedEssays(pool)) {
        Message("the database cannot tell which essays are trained");
        return session.Finish(kExitUserMustAct);
    }

    // The ranking's settings go through the global options. Just the fields below are set; the
    // others keep the values they already have there.
    tav::ScoringOptions& o = tav::gScoringOptions;
    o.What = 3;
    o.Model = model;
    o.Words = parsed.Has("--words") ? 1 : 0;
    o.Phrases = parsed.Has("--phrases") ? 1 : 0;
    o.Arguments = parsed.Has("--arguments") ? 1 : 0;
    o.LogAll = 0;
    const bool json = parsed.Has("--json");
    SetReportsShown(false);  // the recomputation's lines: the ranking is the report
    tav::ScoringSnapshot snapshot;
    tav::PoolScores scored;
    std::vector<tav::RankedEssay> ranked;
    if (!tav::RankEssayPool(pool, strategy, count, snapshot, scored, ranked)) {
        return session.Finish(kExitUserMustAct);
    }
    // Reports come back on for the text form alone. With --json they stay off, so the document is
    // not mixed with report lines.
    SetReportsShown(!json);
    if (json) {
        WriteJson(NextJson(pool, scored, ranked, tav::RankStrategyName(strategy),
                           ProjectPath(parsed.positional[0])));
    } else {
        WriteReport(NextReport(pool, scored, ranked, strategy));
    }
    return session.Finish(kExitOk);
}

// Takes one of two forms: PROJECT FILE GROUP to assign, or PROJECT with --undo. The argument
// counts are checked separately for each, before the project is opened.
int RunAssign(const Args& args) {
    const CommandShape shape{"assign", {{"--move", "--undo"}, {}}, {"PROJECT.tvl"}, true};
    ParsedArgs parsed;
    if (auto stop = ParseCommand(shape, args, parsed)) return *stop;
    const bool undo = parsed.Has("--undo");
    if (undo && parsed.positional.size() > 1) {
        return UsageError("assign", "--undo takes no FILE or GROUP");
    }
    if (!undo && parsed.positional.size() != 3) {
        // The count is not 3 here, so when it is not below 3 there are at least four arguments and
        // positional[3] exists.
        return UsageError("assign", parsed.positional.size() < 3
                                        ? "missing FILE and GROUP"
                                        : "unexpected argument '" + parsed.positional[3] + "'");
    }
    int32_t group = 0;
    if (!undo) {
        const std::string& text = parsed.positional[2];
        // Exactly one character from 1 to 5 is accepted, so "05", "6" and an empty text are all
        // refused. That makes the subtraction below enough to convert it: '3' - '0' is 3.
        if (text.size() != 1 || text[0] < '1' || text[0] > '5') {
            return UsageError("assign", "GROUP is a group number 1 to 5, not '" + text + "'");
        }
        group = text[0] - '0';
    }
    Session session(parsed.Has("--yes"));
    if (int status = session.Open(ProjectPath(parsed.positional[0])); status != kExitOk) {
        return status;
    }
    std::string why;
    if (undo) {
        std::string undone;
        // Both this call and AssignEssay below report failure by returning false, with the reason
        // left in why for the message.
        if (!tav::UndoLastAssignment(undone, why)) {
            Message("nothing undone: " + why);
            return session.Finish(kExitUserMustAct);
        }
        WriteReport("Undone: " + undone + " is no longer trained\r\n");
        return session.Finish(kExitOk);
    }
    tav::AssignResult result;
    if (!tav::AssignEssay(ProjectPath(parsed.positional[1]), group, parsed.Has("--move"), result,
                          why)) {
        Message("not assigned: " + why);
        return session.Finish(kExitUserMustAct);
    }
    // Joins the kinds with commas, none before the first. No space is added here or after "trained
    // for", so the spacing in the message comes from KindText itself.
    std::string kinds;
    for (int32_t k : result.kinds)
        kinds += (kinds.empty() ? "" : ",") + std::string(tav::KindText(k));
    WriteReport("Assigned to group " + std::to_string(group) + ": " + result.trained +
                " (trained for" + kinds + ")\r\n");
    return session.Finish(kExitOk);
}

}  // namespace cli
