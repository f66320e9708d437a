// SPDX-License-Identifier: Apache-2.0
#include "cli/evaluation_options.h"

#include <cstdio>
#include <tuple>
#include <utility>

#include "cli/cli_window_system.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "project/checked_statement.h"
#include "project/project_info.h"
#include "scoring/scoring_log.h"

namespace cli {

// Turns the evaluation options of the command line into an EvaluationRequest and carries that
// request into the scoring log and the report text. ParseEvaluation fills it, PrepareFlags adds
// the training set and the length range, and InstallLogColumns copies what it needs into a
// callback that writes extra fields for a log row. PrepareFlags and InstallLogColumns change
// settings that outlive the call, which EndFlags resets when it goes out of scope.
// InstallLogColumns copies the length range, so PrepareFlags has to run before it.
const std::vector<std::string> kEvaluationFlags = {"--evaluate", "--needs-human", "--calibrated"};
const std::vector<std::string> kEvaluationValues = {"--ratings",   "--subgroups",  "--min-n",
                                                    "--resamples", "--seed",       "--min-margin",
                                                    "--min-known", "--discrepancy"};

void AddEvaluationOptions(KnownOptions& options) {
    options.flags.insert(kEvaluationFlags.begin(), kEvaluationFlags.end());
    options.valued.insert(kEvaluationValues.begin(), kEvaluationValues.end());
}

std::optional<int> ParseEvaluation(const ParsedArgs& parsed, const std::string& command,
                                   EvaluationRequest& request) {
    // A reference into the request, so values are stored as they are accepted; after an error
    // status the request may be partly filled.
    tav::EvaluationOptions& o = request.options;
    request.needsHuman = parsed.Has("--needs-human");
    request.calibrated = parsed.Has("--calibrated");
    if (request.calibrated && command != "score") {
        return UsageError(command, "--calibrated applies to score");
    }
    request.report = parsed.Has("--evaluate");
    // The three thresholds only tune the flags and do not ask for the report, while the other five
    // do: "--seed 7" alone sets `report`.
    for (const std::string& v : kEvaluationValues) {
        if (parsed.HasValue(v) && v != "--min-margin" && v != "--min-known" && v != "--discrepancy")
            request.report = true;
    }
    // Leaves `out` alone when the option is absent, so the default loaded into `n` beforehand
    // survives. Both bounds are accepted: "--min-n 1" passes and "--min-n 0" stops with a usage
    // error.
    auto whole = [&](const char* name, long low, long high, long& out) -> std::optional<int> {
        if (!parsed.HasValue(name)) return std::nullopt;
        if (!ParseInt(parsed.values.at(name), out) || out < low || out > high) {
            return UsageError(command, std::string(name) + " is a whole number from " +
                                           std::to_string(low) + " to " + std::to_string(high));
        }
        return std::nullopt;
    };
    long n = o.minSubgroupEssays;
    if (auto stop = whole("--min-n", 1, 1000000, n)) return stop;
    o.minSubgroupEssays = static_cast<int32_t>(n);
    n = o.resamples;
    if (auto stop = whole("--resamples", 1, 1000000, n)) return stop;
    o.resamples = static_cast<int32_t>(n);
    n = static_cast<long>(o.seed);
    // The upper bound is the largest signed 32-bit value, so `long` can hold it on any platform.
    if (auto stop = whole("--seed", 0, 2147483647, n)) return stop;
    o.seed = static_cast<uint64_t>(n);

    tav::NeedsHumanSettings settings;
    // Both thresholds are fractions with 0 and 1 included: 0.8 is taken, while 80 is refused.
    for (auto [name, target] : {std::pair{"--min-margin", &settings.minMargin},
                                std::pair{"--min-known", &settings.minKnown}}) {
        if (!parsed.HasValue(name)) continue;
        double value = 0;
        if (!ParseNumber(parsed.values.at(name), value) || value < 0 || value > 1) {
            return UsageError(command, std::string(name) + " is a number from 0 to 1");
        }
        *target = value;
    }
    n = settings.discrepancy;
    if (auto stop = whole("--discrepancy", 1, 4, n)) return stop;
    settings.discrepancy = static_cast<int32_t>(n);
    // Runs after the values are parsed, so a malformed threshold is reported before a missing
    // --needs-human.
    for (const char* name : {"--min-margin", "--min-known", "--discrepancy"}) {
        if (parsed.HasValue(name) && !request.needsHuman) {
            return UsageError(command, std::string(name) + " applies with --needs-human");
        }
    }
    // Set only with the switch; the later steps test this optional, not the `needsHuman` flag.
    if (request.needsHuman) o.needsHuman = settings;

    // Files are read last, so a usage error is reported before any of them is opened. A file that
    // cannot be read gives kExitUserMustAct, not the usage status.
    for (auto [name, what, target] : {std::tuple{"--ratings", "ratings", &o.ratings},
                                      std::tuple{"--subgroups", "subgroups", &o.subgroups}}) {
        if (!parsed.HasValue(name)) continue;
        tav::EssayValues values;
        std::string error;
        if (!tav::ReadEssayValuesFile(ProjectPath(parsed.values.at(name)), what, values, error)) {
            Message(error);
            return kExitUserMustAct;
        }
        *target = std::move(values);
    }
    return std::nullopt;
}

// Makes the run count each essay's words and write its flags after the log's designed columns.
bool PrepareFlags(EvaluationRequest& eval) {
    // The set is built inside the request, so it stays available to the caller after this returns.
    tav::TrainingSet& training = eval.training.emplace();
    if (!tav::ReadTrainingSet(training)) {
        Message("cannot list the trained essays for their lengths: " + tav::TakeDatabaseFailure());
        return false;
    }
    // Dereferences `needsHuman`, so the request must have come through ParseEvaluation with
    // --needs-human.
    eval.options.range = tav::LengthRangeOf(training.words, *eval.options.needsHuman);
    tav::SetEssayEvidenceWanted(true);
    return true;
}

// Returns without touching the log when neither flags nor a calibration is wanted.
void InstallLogColumns(const EvaluationRequest& eval) {
    if (!eval.options.needsHuman && !eval.calibration) return;
    // Local copies, because the callback below captures by value and is called after this function
    // has returned; a reference to `eval` could dangle by then.
    const std::optional<tav::NeedsHumanSettings> settings = eval.options.needsHuman;
    const tav::LengthRange range = eval.options.range;
    const std::optional<tav::EssayValues> ratings = eval.options.ratings;
    const std::optional<tav::CalibrationMap> calibration = eval.calibration;
    const int32_t groups = tav::gProject.incats;
    // The text starts with a comma because it continues an existing header line. With both parts
    // it reads ,"flags","cal_1" and so on to "cal_5", and the callback must write its fields in
    // the same order and number.
    std::string header = settings ? ",\"flags\"" : "";
    if (calibration) {
        for (int g = 1; g <= 5; ++g) header += ",\"cal_" + std::to_string(g) + "\"";
    }
    tav::SetLogExtraColumns(
        {header, [=](const std::string& file, int32_t observed, int32_t winner,
                     const tav::GroupScores& scores, int64_t kept, int64_t known) {
             tav::ScoredEssay e{file, observed, winner, {}};
             // Entry 0 of `scores` is skipped, so probabilities[0] belongs to group 1.
             for (std::size_t g = 1; g < scores.size(); ++g)
                 e.probabilities.push_back(static_cast<double>(scores[g]));
             e.keptWords = kept;
             e.knownWords = known;
             std::string fields;
             if (settings) {
                 std::optional<int32_t> human;
                 // An observed group wins over the ratings file. With neither, `human` stays
                 // empty.
                 if (observed > 0) {
                     human = observed;
                 } else if (ratings) {
                     if (auto text = tav::ValueOf(*ratings, e))
                         human = tav::ScorePoint(*text, groups);
                 }
                 fields +=
                     "," +
                     tav::CsvText(tav::FlagsText(tav::NeedsHumanFlags(e, *settings, range, human)));
             }
             if (calibration) {
                 // Without a winner the raw probabilities are written unchanged.
                 const std::vector<double> p =
                     winner > 0 ? tav::CalibratedProbabilities(*calibration, e.probabilities)
                                : e.probabilities;
                 // Five fields are written whatever the number of groups, to match the header:
                 // with three probabilities, cal_4 and cal_5 read 0.0000000.
                 for (std::size_t g = 0; g < 5; ++g) {
                     char text[32];
                     std::snprintf(text, sizeof text, ",%.7f", g < p.size() ? p[g] : 0.0);
                     fields += text;
                 }
             }
             return fields;
         }});
}

// Clears both settings on any way out of the scope, early returns included, so a later run does
// not inherit them.
EndFlags::~EndFlags() {
    tav::SetLogExtraColumns({});
    tav::SetEssayEvidenceWanted(false);
}

std::string EvaluationOptionsText(const EvaluationRequest& r) {
    const tav::EvaluationOptions& o = r.options;
    std::string s = std::to_string(o.resamples) + " bootstrap resamples, seed " +
                    std::to_string(o.seed) + "; subgroups of at least " +
                    std::to_string(o.minSubgroupEssays) + " essays shown";
    if (o.ratings) s += "; second scores from " + o.ratings->source;
    if (o.subgroups) s += "; subgroups from " + o.subgroups->source;
    if (o.needsHuman) {
        char text[160];
        // `minKnown` is a fraction and is multiplied by 100 for the text, so 0.8 reads as 80%; the
        // percentiles are printed as they are.
        std::snprintf(text, sizeof text,
                      "; flags: margin below %.2f, known words below %.0f%%, words outside the "
                      "%.0f-%.0f percentiles, discrepancy %d points",
                      o.needsHuman->minMargin, 100 * o.needsHuman->minKnown,
                      o.needsHuman->lowPercentile, o.needsHuman->highPercentile,
                      o.needsHuman->discrepancy);
        s += text;
    }
    return s;
}

}  // namespace cli
