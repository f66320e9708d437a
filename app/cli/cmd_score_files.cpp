// SPDX-License-Identifier: Apache-2.0
// tavolin-cli score PROJECT files PATH...: scores essays wherever they lie - files as given,
// folders searched through (only names matching --glob, when given), "-" for standard input -
// and writes the scoring log's columns with the essay's full path and its id (the path below
// the folder given) to a CSV file or standard output. The project's own logs stay as they are.
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/json_documents.h"
#include "cli/output_file.h"
#include "cli/report_output.h"
#include "cli/score_files.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "project/project_info.h"
#include "scoring/run_record.h"
#include "scoring/run_report.h"
#include "scoring/score_files.h"
#include "scoring/scoring_log.h"
#include "text/utf8.h"
#include "training/essay_file.h"
#include "ui/atomic_file.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The essays a folder holds at any depth, by their path below it, so runs repeat exactly.
void FolderEssays(const fs::path& folder, const std::string& glob,
                  std::vector<tav::EssayToScore>& out) {
    // Gathered in a list of its own so that the sort covers this folder only; essays from earlier
    // arguments keep their place in out.
    std::vector<tav::EssayToScore> found;
    std::error_code ec;
    // The error_code forms report trouble through ec instead of throwing. With the default options
    // the walk does not enter folders reached through symbolic links.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // A symbolic link to a regular file counts as one, because the check follows links.
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        // The pattern is held against the file name alone, not the path below the folder, so *.txt
        // also takes sub/a.txt. An empty pattern takes every regular file.
        if (!glob.empty() && fnmatch(glob.c_str(), name.c_str(), 0) != 0) continue;
        // For the folder /data/essays, the file /data/essays/a/1.txt gets that full path and the
        // id a/1.txt.
        found.push_back({it->path().lexically_normal().string(),
                         it->path().lexically_relative(folder).generic_string()});
    }
    // The file system returns entries in no fixed order, and the ids are unique within one folder,
    // so sorting by them settles the order fully.
    std::sort(found.begin(), found.end(),
              [](const tav::EssayToScore& a, const tav::EssayToScore& b) { return a.id < b.id; });
    out.insert(out.end(), found.begin(), found.end());
}

// CSV rows as the scoring log writes them, with the path and the id added.
std::string CsvDocument(const std::vector<tav::EssayToScore>& essays,
                        const std::vector<tav::EssayVerdict>& verdicts) {
    std::string header = tav::ScoringLogHeader();
    std::string csv = header.insert(header.size() - 2, ",\"path\",\"id\"");
    for (std::size_t i = 0; i < essays.size(); ++i) {
        if (!verdicts[i].read) continue;
        const tav::EssayToScore& e = essays[i];
        // Names as UTF-8, a byte that is none read as Latin-1, as the JSON gives them: one
        // ISO-8859-1 name must not make the whole file unreadable to a UTF-8 reader.
        std::string row =
            tav::ScoringLogRow(tav::Utf8OrLatin1(fs::path(e.path).filename().string()), 3, 0,
                               verdicts[i].predicted, verdicts[i].scores, tav::gScoringOptions);
        row.insert(row.size() - 2, "," + tav::CsvText(tav::Utf8OrLatin1(e.path)) + "," +
                                       tav::CsvText(tav::Utf8OrLatin1(e.id)));
        csv += row;
    }
    return csv;
}

}  // namespace

// Essays are appended in the order of the arguments, and the first unusable argument ends the
// command. Nothing removes duplicates: a file named twice, or named and also found in a folder, is
// listed twice.
std::optional<int> CollectEssays(const std::vector<std::string>& paths, const std::string& glob,
                                 std::vector<tav::EssayToScore>& essays) {
    bool stdinTaken = false;
    for (const std::string& given : paths) {
        if (given == "-") {
            if (stdinTaken) return UsageError("score", "standard input (-) given twice");
            stdinTaken = true;
            // The text is read at once and kept in the entry, since standard input can be consumed
            // only once; this is also why a second - is refused.
            tav::EssayToScore essay{"-", "-", true, {}};
            std::string why;
            if (!tav::ReadEssayStream(stdin, essay.text, &why)) {
                Message("cannot read the essay from standard input: " + why);
                return kExitUserMustAct;
            }
            essays.push_back(std::move(essay));
            continue;
        }
        std::error_code ec;
        // The path is made absolute and tidied, so the output does not depend on the current
        // folder: ../b.txt given in /data/x becomes /data/b.txt.
        const fs::path path = fs::absolute(given, ec).lexically_normal();
        if (fs::is_directory(path, ec)) {
            FolderEssays(path, glob, essays);
        } else if (fs::exists(path, ec)) {
            // A file given directly has its bare name as id, so two files of the same name from
            // different folders share an id and differ only in path.
            essays.push_back({path.string(), path.filename().string()});
        } else {
            Message("no such file or folder: " + given);
            return kExitUserMustAct;
        }
    }
    // Reached when the folders given hold no regular file or none that matches the pattern.
    if (essays.empty()) {
        Message("no essays found" + (glob.empty() ? std::string() : " matching " + glob));
        return kExitUserMustAct;
    }
    return std::nullopt;
}

int ScoreFiles(const ParsedArgs& parsed, const std::vector<tav::EssayToScore>& essays,
               Session& session) {
    std::vector<tav::EssayVerdict> verdicts;
    if (!tav::ScoreEssayList(essays, verdicts)) return session.Finish(kExitUserMustAct);

    int unread = 0;
    for (std::size_t i = 0; i < essays.size(); ++i) {
        if (verdicts[i].read) continue;
        ++unread;
        Message("not scored (" + verdicts[i].why + "): " + essays[i].path);
    }
    const tav::ScoringOptions& o = tav::gScoringOptions;
    if (parsed.Has("--json")) {
        tav::ScoringRunRecord run;
        run.what = 5;
        run.groups = tav::gProject.incats;
        run.options = o;
        run.summary = tav::OptionSummary(o, tav::gProject);
        for (std::size_t i = 0; i < essays.size(); ++i) {
            if (!verdicts[i].read) continue;
            tav::ScoredEssay e{essays[i].path, 0, verdicts[i].predicted, {}, essays[i].id};
            for (std::size_t g = 1; g < verdicts[i].scores.size(); ++g) {
                e.probabilities.push_back(static_cast<double>(verdicts[i].scores[g]));
            }
            run.essays.push_back(std::move(e));
        }
        WriteJson(ScoreJson(run, ProjectPath(parsed.positional[0])));
    }
    if (parsed.HasValue("--csv")) {
        const std::string& file = parsed.values.at("--csv");
        if (!WriteOutputFile(file, CsvDocument(essays, verdicts))) {
            Message("cannot write " + OutputFileName(file));
            return session.Finish(kExitUserMustAct);
        }
        Message("scored " + std::to_string(essays.size() - unread) + " essays into " +
                OutputFileName(file));
    } else if (!parsed.Has("--json")) {
        WriteJson(CsvDocument(essays, verdicts));  // written as it stands, like a document
    }
    return session.Finish(unread > 0 ? kExitUserMustAct : kExitOk);
}

}  // namespace cli
