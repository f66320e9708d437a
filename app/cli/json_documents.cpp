// SPDX-License-Identifier: Apache-2.0
#include "cli/json_documents.h"

#include "project/project_info.h"
#include "text/json_writer.h"
#include "text/number_text.h"
#include "text/store_numbers.h"
#include "text/version.h"

namespace cli {

namespace {

using tav::JsonWriter;

// Builds the JSON documents for the score, agreement, stats, top and crossval commands and returns
// them as text. Each public function opens one object on its own JsonWriter, writes the shared
// opening keys through Head, and hands the writer to helpers for options, tables, figures and
// evaluation. The helpers append at the writer's current place, so the order of calls is the order
// of keys. Figures writes a bare object and needs a Key call just before it, while Confusion and
// Options write their own keys and need an open object. The text rules come from tav::gProject,
// not from an argument.
constexpr int64_t kJsonFormat = 1;

// The last part of a path ("-" for standard input stays "-").
std::string BaseName(const std::string& path) {
    // "runs/a.txt" gives "a.txt", a path without a slash comes back whole, and "runs/" gives an
    // empty name.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes two keys into an object the caller has already opened: the path as given, and its last
// part.
void FileKeys(JsonWriter& j, const std::string& path) {
    j.Key("file").String(path);
    j.Key("name").String(BaseName(path));
}

// The keys every document starts with, so a result can be cited with the program that made it.
void Head(JsonWriter& j, const char* command, const std::string& time = tav::IsoTimeNow()) {
    // Raised when a key changes its meaning or goes (docs/json.md); new keys leave it.
    j.Key("format").Integer(kJsonFormat);
    j.Key("program").String("tavolin");
    j.Key("version").String(tav::ProgramVersion());
    // The default argument is evaluated at each call, so it is the time the document is written;
    // StatsJson passes the time stored with its statistics instead.
    j.Key("time").String(time);
    j.Key("command").String(command);
}

// Any value other than the three tested comes out as "trial", so a new kind of run needs its own
// branch here.
const char* WhatName(int32_t what) {
    return what == tav::kScoreTrain   ? "train"
           : what == tav::kScoreNew   ? "new"
           : what == tav::kScoreFiles ? "files"
                                      : "trial";
}

// Writes its own "options" key, so it must be called inside an open object and without a Key
// before it.
void Options(JsonWriter& j, const tav::ScoringOptions& o, const std::string& summary) {
    j.Key("options").BeginObject();
    j.Key("model").String(o.Model == tav::kModelMultinomial ? "multinomial" : "bernoulli");
    // Only the value 1 reads as stemmed, whereas the switches below are true for any nonzero
    // value.
    j.Key("stemmed").Bool(o.Stemmed == 1);
    j.Key("stop_words").Bool(o.StopWords != 0);
    j.Key("common_tokens").Bool(o.CommonWords != 0);
    j.Key("rare_tokens").Bool(o.RareTokens != 0);
    j.Key("low_info_tokens").Bool(o.LowInfoTokens != 0);
    j.Key("words").Bool(o.Words != 0);
    j.Key("phrases").Bool(o.Phrases != 0);
    j.Key("arguments").Bool(o.Arguments != 0);
    // An empty summary leaves the key out altogether instead of writing an empty string, so a
    // reader must not count on it.
    if (!summary.empty()) j.Key("summary").String(summary);
    // These two keys appear only when the rules are not the designed ones. They describe the
    // project held in gProject at the time of the call, so that must still be the project the run
    // belongs to.
    if (const tav::TextRules& rules = tav::gProject.text; !rules.Designed()) {
        j.Key("text_rules").String(rules.RulesName());
        j.Key("language").String(rules.language);
    }
    j.EndObject();
}

// Rows are observed groups 1..n, columns predicted groups 1..n; essays without a prediction
// are counted per observed group beside the table.
void Confusion(JsonWriter& j, const tav::ConfusionCounts& t) {
    // The counts are indexed from 1 but JSON arrays from 0: an essay of observed group 2 predicted
    // as 3 sits in cells[2][3] and is read from confusion[1][2].
    j.Key("confusion").BeginArray();
    for (int32_t l = 1; l <= t.groups; ++l) {
        j.BeginArray();
        for (int32_t m = 1; m <= t.groups; ++m) j.Integer(t.cells[l][m]);
        j.EndArray();
    }
    j.EndArray();
    j.Key("unpredicted").BeginArray();
    // Column 0 holds the essays without a prediction. The table loop starts at column 1, so these
    // are not in "confusion" and a reader who wants the full size of an observed group has to add
    // them.
    for (int32_t l = 1; l <= t.groups; ++l) j.Integer(t.cells[l][0]);
    j.EndArray();
}

// Writes an object without a key. It serves whole runs, second raters, subgroups and folds alike,
// so a key added here appears in all those places.
void Figures(JsonWriter& j, const tav::AgreementFigures& a) {
    j.BeginObject();
    j.Key("essays").Integer(a.essays);
    j.Key("unpredicted").Integer(a.unpredicted);
    j.Key("accuracy").Number(a.accuracy);
    j.Key("qwk").Number(a.qwk);
    j.Key("kappa").Number(a.kappa);
    j.Key("exact").Number(a.exact);
    j.Key("adjacent").Number(a.adjacent);
    j.Key("pearson").Number(a.pearson);
    j.Key("groups").BeginArray();
    // Groups are written in the order of `perGroup`, and "group" carries the number, so a reader
    // need not rely on the position.
    for (const tav::GroupFigures& f : a.perGroup) {
        j.BeginObject();
        j.Key("group").Integer(f.group);
        j.Key("count").Integer(f.count);
        j.Key("predicted").Integer(f.predicted);
        j.Key("precision").Number(f.precision);
        j.Key("recall").Number(f.recall);
        j.Key("f1").Number(f.f1);
        j.EndObject();
    }
    j.EndArray();
    j.Key("notes").BeginArray();
    for (const std::string& note : a.notes) j.String(note);
    j.EndArray();
    j.EndObject();
}

// What a run and a log share: what was scored, the options, the table and its agreement.
void RunFigures(JsonWriter& j, const tav::ScoringRunRecord& run) {
    j.Key("what").String(WhatName(run.what));
    j.Key("groups").Integer(run.groups);
    Options(j, run.options, run.summary);
    j.Key("essays_scored").Integer(static_cast<int64_t>(run.essays.size()));
    // Runs over new essays or files have no observed groups to compare with. The keys are still
    // written, as null, so a reader finds the same names whatever was scored.
    if (run.what == tav::kScoreNew || run.what == tav::kScoreFiles) {
        j.Key("accuracy").Null();
        j.Key("confusion").Null();
        j.Key("unpredicted").Null();
        j.Key("agreement").Null();
        return;
    }
    // The figures are computed from the same table that is printed, so "accuracy", "confusion" and
    // "agreement" cannot disagree.
    const tav::ConfusionCounts table = run.Table();
    const tav::AgreementFigures figures = tav::ComputeAgreement(table);
    j.Key("accuracy").Number(figures.accuracy);
    Confusion(j, table);
    j.Key("agreement");
    Figures(j, figures);
}

// Splits the joined flag text at its plus signs: "a+b" becomes ["a","b"], and an empty text skips
// the loop and gives an empty array.
void FlagList(JsonWriter& j, uint32_t flags) {
    j.Key("flags").BeginArray();
    const std::string text = tav::FlagsText(flags);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('+', at);
        // The last name has no plus sign after it, so it runs to the end of the text; `at` then
        // passes the size and the loop ends.
        if (end == std::string::npos) end = text.size();
        j.String(text.substr(at, end - at));
        at = end + 1;
    }
    j.EndArray();
}

// The value comes from the agreement figures and the bounds from the intervals; the two are passed
// separately, so the caller must pair the same measure.
void IntervalObject(JsonWriter& j, const char* name, const std::optional<double>& value,
                    const tav::Interval& i) {
    j.Key(name).BeginObject();
    j.Key("value").Number(value);
    j.Key("low").Number(i.low);
    j.Key("high").Number(i.high);
    j.EndObject();
}

// Writes its own "evaluation" key. The optional parts (second rater, subgroups, flagged essays)
// become null when absent, so their keys are present in either case.
void EvaluationObject(JsonWriter& j, const tav::RunEvaluation& e) {
    j.Key("evaluation").BeginObject();
    const tav::AgreementIntervals& iv = e.intervals;
    j.Key("intervals").BeginObject();
    j.Key("resamples").Integer(iv.resamples);
    // The writer takes a signed integer. Seeds accepted on the command line go up to 2147483647,
    // so the cast keeps them as they are.
    j.Key("seed").Integer(static_cast<int64_t>(iv.seed));
    // A fixed number, not read from the intervals, so it has to change together with the code that
    // computes them.
    j.Key("level").Number(0.95);
    IntervalObject(j, "accuracy", e.agreement.accuracy, iv.accuracy);
    IntervalObject(j, "exact", e.agreement.exact, iv.exact);
    IntervalObject(j, "adjacent", e.agreement.adjacent, iv.adjacent);
    IntervalObject(j, "kappa", e.agreement.kappa, iv.kappa);
    IntervalObject(j, "qwk", e.agreement.qwk, iv.qwk);
    IntervalObject(j, "pearson", e.agreement.pearson, iv.pearson);
    j.EndObject();
    j.Key("smd").Number(e.smd);
    j.Key("bars").BeginArray();
    for (const tav::Bar& b : e.bars) {
        j.BeginObject();
        j.Key("bar").String(b.name);
        j.Key("value").Number(b.value);
        // `met` has three states: true, false, or null when there is no verdict. Testing the
        // optional first keeps "no verdict" from being written as false.
        if (b.met) {
            j.Key("met").Bool(*b.met);
        } else {
            j.Key("met").Null();
        }
        j.EndObject();
    }
    j.EndArray();
    j.Key("second_rater");
    // The key is already written, so exactly one value has to follow: the object here or the null
    // in the other branch. The same pattern is used for "subgroups" and "needs_human".
    if (e.second) {
        const tav::SecondRaterFigures& f = *e.second;
        j.BeginObject();
        j.Key("source").String(f.source);
        j.Key("rated").Integer(f.rated);
        j.Key("double_scored").Integer(f.doubleScored);
        j.Key("unmatched").Integer(f.unmatched);
        j.Key("out_of_range").Integer(f.outOfRange);
        // Two full sets of figures follow, each under its own key, so machine and second human can
        // be compared measure by measure.
        j.Key("human_machine");
        Figures(j, f.humanMachine);
        j.Key("human_human");
        Figures(j, f.humanHuman);
        j.Key("degradation_qwk").Number(f.degradationQwk);
        j.Key("degradation_pearson").Number(f.degradationR);
        j.Key("smd_human_machine").Number(f.smdHumanMachine);
        j.Key("smd_human_human").Number(f.smdHumanHuman);
        j.Key("prmse").Number(f.prmse);
        j.Key("notes").BeginArray();
        for (const std::string& n : f.notes) j.String(n);
        j.EndArray();
        j.EndObject();
    } else {
        j.Null();
    }
    j.Key("subgroups");
    if (e.subgroups) {
        j.BeginObject();
        j.Key("source").String(e.subgroups->source);
        j.Key("min_essays").Integer(e.subgroups->minEssays);
        j.Key("shown").BeginArray();
        // Only the subgroups in `shown` are listed; "min_essays" above gives the size limit that
        // goes with them.
        for (const tav::SubgroupFigures& g : e.subgroups->shown) {
            j.BeginObject();
            j.Key("subgroup").String(g.name);
            j.Key("essays").Integer(g.essays);
            j.Key("smd").Number(g.smd);
            j.Key("agreement");
            Figures(j, g.figures);
            j.EndObject();
        }
        j.EndArray();
        j.Key("notes").BeginArray();
        for (const std::string& n : e.subgroups->notes) j.String(n);
        j.EndArray();
        j.EndObject();
    } else {
        j.Null();
    }
    // This object sits inside "evaluation" and holds the reliability bins. ScoreJson can write
    // another "calibration" at the top level with different keys, so a reader must go by the full
    // path.
    const tav::CalibrationFigures& c = e.calibration;
    j.Key("calibration").BeginObject();
    j.Key("essays").Integer(c.essays);
    j.Key("brier").Number(c.brier);
    j.Key("ece").Number(c.ece);
    j.Key("bins").BeginArray();
    for (const tav::ReliabilityBin& b : c.bins) {
        j.BeginObject();
        j.Key("low").Number(b.low);
        j.Key("high").Number(b.high);
        j.Key("essays").Integer(b.essays);
        j.Key("confidence").Number(b.confidence);
        j.Key("accuracy").Number(b.accuracy);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    j.Key("needs_human");
    if (e.needsHuman) {
        const tav::NeedsHumanList& n = *e.needsHuman;
        j.BeginObject();
        j.Key("min_margin").Number(n.settings.minMargin);
        j.Key("min_known").Number(n.settings.minKnown);
        j.Key("low_percentile").Number(n.settings.lowPercentile);
        j.Key("high_percentile").Number(n.settings.highPercentile);
        j.Key("discrepancy").Integer(n.settings.discrepancy);
        j.Key("shortest_words").Number(n.range.shortest);
        j.Key("longest_words").Number(n.range.longest);
        // The number of essays flagged. An essay can carry several flags, so the counts below may
        // add up to more than this.
        j.Key("flagged").Integer(static_cast<int64_t>(n.flagged.size()));
        // The names are matched to `counts` by position alone, so both must keep the same order; a
        // sixth flag needs a name here and a higher loop bound.
        static const char* const names[] = {"low_margin", "few_known_words", "too_short",
                                            "too_long", "discrepancy"};
        j.Key("counts").BeginObject();
        for (int f = 0; f < 5; ++f) j.Key(names[f]).Integer(n.counts[f]);
        j.EndObject();
        j.EndObject();
    } else {
        j.Null();
    }
    j.EndObject();
}

// One scored essay; essays without an observed group (new, one, files) have null there.
void EssayObject(JsonWriter& j, const tav::ScoredEssay& e, int32_t what,
                 const uint32_t* flags = nullptr, const std::vector<double>* calibrated = nullptr) {
    j.BeginObject();
    // The path the essay was read from; a log names only the file.
    FileKeys(j, e.path.empty() ? e.file : e.path);
    if (what == tav::kScoreFiles) j.Key("id").String(e.id);
    // The test goes by the numeric value of `what`, not by a named constant. OneEssayJson passes
    // 4, so its placeholder group 0 comes out as null, not as a real group.
    if (what >= 3) {
        j.Key("observed").Null();
    } else {
        j.Key("observed").Integer(e.observed);
    }
    // Group numbers start at 1, and 0 stands for no prediction, which is written as null.
    if (e.predicted == 0) {
        j.Key("predicted").Null();
    } else {
        j.Key("predicted").Integer(e.predicted);
    }
    j.Key("probabilities").BeginArray();
    for (double p : e.probabilities) j.Number(p);
    j.EndArray();
    // The calibrated values are added beside the raw ones and do not replace them.
    if (calibrated) {
        j.Key("calibrated_probabilities").BeginArray();
        for (double p : *calibrated) j.Number(p);
        j.EndArray();
    }
    // The pointer decides, not its value: an essay checked and found without flags has an empty
    // "flags" array, while a run without flagging has none of these keys.
    if (flags) {
        // A negative count means the words were not counted and gives null; a real count of 0
        // stays 0.
        j.Key("words").Number(e.keptWords >= 0 ? std::optional<double>(e.keptWords) : std::nullopt);
        j.Key("known_words")
            .Number(e.knownWords >= 0 ? std::optional<double>(e.knownWords) : std::nullopt);
        FlagList(j, *flags);
    }
    j.EndObject();
}

void MeanSd(JsonWriter& j, const char* name, const tav::MeanSd& m) {
    j.Key(name).BeginObject();
    j.Key("mean").Number(m.mean);
    j.Key("sd").Number(m.sd);
    j.EndObject();
}

}  // namespace

// The three pointers may be null, and each leaves out its own part. When `calibrated` is given, it
// must hold the same essays as `run` in the same order.
std::string ScoreJson(const tav::ScoringRunRecord& run, const std::string& project,
                      const tav::RunEvaluation* evaluation, const tav::ScoringRunRecord* calibrated,
                      const tav::CalibrationMap* calibration) {
    JsonWriter j;
    j.BeginObject();
    Head(j, "score");
    j.Key("project").String(project);
    RunFigures(j, run);
    j.Key("essays").BeginArray();
    // Points into the caller's evaluation, without a copy, and is null when there is no evaluation
    // or it has no flagged list.
    const tav::NeedsHumanList* flags =
        evaluation && evaluation->needsHuman ? &*evaluation->needsHuman : nullptr;
    // The run, the flags and the calibrated run are read with one index and no size check, so the
    // other two need an entry for each essay of `run`.
    for (std::size_t i = 0; i < run.essays.size(); ++i) {
        EssayObject(j, run.essays[i], run.what, flags ? &flags->flags[i] : nullptr,
                    calibrated ? &calibrated->essays[i].probabilities : nullptr);
    }
    j.EndArray();
    // Revealing tokens belong to a single essay's document; the key is kept here as null so both
    // score documents have it.
    j.Key("revealing").Null();
    if (evaluation) EvaluationObject(j, *evaluation);
    // The comparison needs the map as well, for its method and essay count. With `calibrated`
    // alone, the essays still show their calibrated probabilities but this object is left out.
    if (calibrated && calibration) {
        // Both figures are computed over the same essays, before and after the map, so the pairs
        // of keys can be compared directly.
        const tav::CalibrationFigures raw = tav::ComputeCalibration(run);
        const tav::CalibrationFigures cal = tav::ComputeCalibration(*calibrated);
        j.Key("calibration").BeginObject();
        j.Key("method").String(tav::MethodName(calibration->method));
        j.Key("fitted_on").Integer(calibration->essays);
        j.Key("brier").Number(raw.brier);
        j.Key("brier_calibrated").Number(cal.brier);
        j.Key("ece").Number(raw.ece);
        j.Key("ece_calibrated").Number(cal.ece);
        j.EndObject();
    }
    j.EndObject();
    return j.Text();
}

// Writes by hand the keys that RunFigures gives a set run, because a OneEssayRecord is not a
// ScoringRunRecord. A key added in one place has to be added in the other for the two score
// documents to stay alike.
std::string OneEssayJson(const tav::OneEssayRecord& one, const std::string& project,
                         const std::string& file) {
    JsonWriter j;
    j.BeginObject();
    Head(j, "score");
    j.Key("project").String(project);
    j.Key("what").String("one");
    j.Key("groups").Integer(one.groups);
    Options(j, one.options, one.summary);
    j.Key("essays_scored").Integer(1);
    // One essay has no observed group: the figures of a set run do not apply.
    for (const char* key : {"accuracy", "confusion", "unpredicted", "agreement"}) j.Key(key).Null();
    j.Key("essays").BeginArray();
    // The 0 is the observed group, which the final 4 turns into null. No flags or calibrated
    // values are passed, so their keys do not appear.
    EssayObject(j, tav::ScoredEssay{file, 0, one.winner, one.probabilities}, 4);
    j.EndArray();
    // The report's revealing tokens, highest information gain first within each kind.
    j.Key("revealing").BeginArray();
    for (const tav::RevealingToken& t : one.tokens) {
        j.BeginObject();
        j.Key("token").String(t.token);
        // Kinds 2 and 3 are tested, and any other number reads as "word". The names are singular
        // here, since they describe one token, but plural in TopJson.
        j.Key("kind").String(t.kind == 2 ? "phrase" : t.kind == 3 ? "argument" : "word");
        j.Key("per_thousand").Number(t.perThousand);
        j.Key("shares").BeginArray();
        for (double share : t.shares) j.Number(share);
        j.EndArray();
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    return j.Text();
}

// Has the figures of a run but no "essays" list, and names the log where the score documents name
// a project.
std::string AgreementJson(const tav::ScoringRunRecord& run, const std::string& log,
                          const tav::RunEvaluation* evaluation) {
    JsonWriter j;
    j.BeginObject();
    Head(j, "agreement");
    j.Key("log").String(log);
    RunFigures(j, run);
    if (evaluation) EvaluationObject(j, *evaluation);
    j.EndObject();
    return j.Text();
}

std::string StatsJson(const tav::DatabaseStatistics& s, const std::string& project) {
    static const char* const kKindNames[] = {"words", "phrases", "arguments"};
    JsonWriter j;
    j.BeginObject();
    Head(j, "stats", tav::IsoTimeText(s.when));
    j.Key("project").String(project);
    j.Key("groups").Integer(s.groups);
    j.Key("files_read").BeginArray();
    // Stops at five even if `groups` is larger, which keeps the index within the five groups this
    // document covers; with three groups the array has three entries.
    for (int g = 0; g < s.groups && g < 5; ++g) j.Number(s.filesRead[g]);
    j.EndArray();
    j.Key("essays").Number(s.essays);
    // Writes an object without a key, so it follows a Key call or stands in an array. Taking a
    // reference to an array of exactly three lets the compiler refuse any other length, which
    // keeps it in step with kKindNames.
    const auto kinds = [&](const tav::TokenTotals(&t)[3]) {
        j.BeginObject();
        for (int i = 0; i < 3; ++i) {
            j.Key(kKindNames[i]).BeginObject();
            j.Key("occurrences").Number(t[i].occurrences);
            j.Key("unique").Number(t[i].rows);
            j.EndObject();
        }
        j.EndObject();
    };
    for (const tav::TableStatistics& t : s.tables) {
        // The table's own name becomes a key of the document, beside fixed ones such as "essays"
        // and "stop_words", so it must not repeat any of them.
        j.Key(t.table).BeginObject();
        j.Key("total");
        kinds(t.total);
        j.Key("per_group").BeginArray();
        for (int g = 0; g < s.groups && g < 5; ++g) kinds(t.perGroup[g]);
        j.EndArray();
        j.Key("rare").BeginObject();
        // Rare tokens are counted per kind, in the order of kKindNames, while "common" below is a
        // single figure for the table.
        for (int i = 0; i < 3; ++i) j.Key(kKindNames[i]).Number(t.rare[i]);
        j.EndObject();
        j.Key("common").Number(t.common);
        j.EndObject();
    }
    j.Key("rare_threshold").Number(s.rareThreshold);
    j.Key("common_threshold").Number(s.commonThreshold);
    j.Key("stop_words").Number(s.stopWords);
    j.EndObject();
    return j.Text();
}

// Rows are written in the order received, and "rank" is copied from the row, so sorting and
// numbering are up to the caller.
std::string TopJson(const std::vector<tav::TopToken>& rows, int32_t kind, int32_t groups,
                    const std::string& project) {
    JsonWriter j;
    j.BeginObject();
    Head(j, "top");
    j.Key("project").String(project);
    j.Key("kind").String(kind == 2 ? "phrases" : kind == 3 ? "arguments" : "words");
    j.Key("groups").Integer(groups);
    j.Key("tokens").BeginArray();
    for (const tav::TopToken& t : rows) {
        j.BeginObject();
        j.Key("rank").Integer(t.rank);
        j.Key("token").String(t.token);
        j.Key("counts").BeginArray();
        for (double c : t.counts) j.Number(c);
        j.EndArray();
        j.Key("probabilities").BeginArray();
        for (double p : t.p) j.Number(p);
        j.EndArray();
        // The value under "information_gain" is taken from the field named `entropy`.
        j.Key("information_gain").Number(t.entropy);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    return j.Text();
}

std::string CrossValidationJson(const tav::CrossValidationResult& r, const std::string& project) {
    JsonWriter j;
    j.BeginObject();
    Head(j, "crossval");
    j.Key("project").String(project);
    j.Key("folds").Integer(r.folds);
    j.Key("seed").Integer(static_cast<int64_t>(r.seed));
    j.Key("groups").Integer(r.groups);
    // As in the score documents: the model under "options", with the kinds scored.
    j.Key("options").BeginObject();
    // Tests the number 1 directly, and any other value reads as "bernoulli".
    j.Key("model").String(r.model == 1 ? "multinomial" : "bernoulli");
    j.Key("words").Bool(r.words);
    j.Key("phrases").Bool(r.phrases);
    j.Key("arguments").Bool(r.arguments);
    j.Key("summary").String(r.summary);
    j.EndObject();
    j.Key("per_fold").BeginArray();
    for (const tav::FoldResult& f : r.perFold) {
        j.BeginObject();
        j.Key("fold").Integer(f.fold);
        j.Key("trained").Integer(f.trained);
        j.Key("held_out").Integer(f.heldOut);
        // Adds "confusion" and "unpredicted" to the fold's object; "agreement" then needs its own
        // key, because Figures writes none.
        Confusion(j, f.table);
        j.Key("agreement");
        Figures(j, f.figures);
        j.EndObject();
    }
    j.EndArray();
    j.Key("overall").BeginObject();
    // These are means and standard deviations, while "pooled" below takes its figures from one
    // table. The two accuracies can differ, for instance when folds are of unequal size.
    MeanSd(j, "accuracy", r.accuracy);
    MeanSd(j, "qwk", r.qwk);
    MeanSd(j, "exact", r.exact);
    MeanSd(j, "adjacent", r.adjacent);
    j.EndObject();
    j.Key("pooled").BeginObject();
    Confusion(j, r.pooled);
    j.Key("agreement");
    Figures(j, r.pooledFigures);
    j.EndObject();
    j.EndObject();
    return j.Text();
}

// Uses the same command name, "crossval", as CrossValidationJson. A reader tells the two apart by
// "curve" here and "per_fold" there, and finds "model" and "summary" at the top level, not under
// "options".
std::string LearningCurveJson(const tav::LearningCurve& c, const std::string& project) {
    JsonWriter j;
    j.BeginObject();
    Head(j, "crossval");
    j.Key("project").String(project);
    j.Key("folds").Integer(c.folds);
    j.Key("seed").Integer(static_cast<int64_t>(c.seed));
    j.Key("model").String(c.model == 1 ? "multinomial" : "bernoulli");
    j.Key("summary").String(c.summary);
    j.Key("curve").BeginArray();
    for (const tav::LearningCurvePoint& p : c.points) {
        j.BeginObject();
        j.Key("percent").Integer(p.percent);
        // Written as a number, where a fold's "trained" is an integer, so a reader should be ready
        // for a fraction.
        j.Key("trained").Number(p.trained);
        MeanSd(j, "accuracy", p.accuracy);
        MeanSd(j, "qwk", p.qwk);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    return j.Text();
}

}  // namespace cli
