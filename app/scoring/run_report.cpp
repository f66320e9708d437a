// SPDX-License-Identifier: Apache-2.0
#include "scoring/run_report.h"

#include "project/project_info.h"
#include "project/text_rules_choice.h"
#include "scoring/run_record.h"
#include "text/display_text.h"
#include "text/number_text.h"
#include "text/store_numbers.h"

namespace tav {

namespace {
// Held in single precision as the verdict has always been: exactly 0.9 counts as very certain.
constexpr float kVeryCertain = 0.9f;
}  // namespace

// Builds the texts of scoring reports as strings and leaves showing them to the caller. For a set
// run the option summary comes first and the results heading is cut from it; then follow the table
// heading, one row per observed group and the footer. A one-essay run uses the summary in its
// record and has a report of its own. Apart from the results heading, which also reads the
// project's text rules, the builders work only from their arguments. Scores and cells are read
// from index 1.
std::string OptionSummary(const ScoringOptions& o, const ProjectInfo& p) {
    std::string s = "Scoring";
    if (o.Words) s += " Words";
    if (o.Phrases) s += " Phrases";
    if (o.Arguments) s += " Arguments";
    s += o.Stemmed ? " (Stemmed)" : " (Not Stemmed)";
    s += o.StopWords ? " (Stop Words)" : " (No Stop Words)";
    // A limit is printed only when it applies, that is when the option leaves such tokens out.
    s += o.CommonWords ? std::string(" (Common tokens)")
                       : " (No common; freq <" + SignedNumberText(p.common) + "/k)";
    s += o.RareTokens ? std::string(" (Rare tokens)")
                      : " (No rare; freq >" + SignedNumberText(p.rare) + "/k)";
    s += o.LowInfoTokens ? std::string(" (Low Info tokens)")
                         : " (Info Gain >" + SignedNumberText(p.lowinfo) + ")";
    return s;
}

std::string ResultsHeading(const std::string& summary, const ScoringOptions& o) {
    // Drops the summary's first word: "Scoring Words (Stemmed)" becomes "Words (Stemmed)". A
    // summary without a blank adds nothing.
    const std::size_t blank = summary.find(' ');
    std::string s = "Results for " + (blank == std::string::npos ? "" : summary.substr(blank + 1));
    s += kCrLf;
    s += EssaysText(o.What);
    s += " essays; ";
    s += o.Model == kModelMultinomial ? " Multinomial" : " Multivariate Bernoulli";
    s += " Model" + std::string(kCrLf);
    // The rules are named only when the project departs from the designed ones.
    if (!gProject.text.Designed()) s += TextRulesLine(gProject.text) + kCrLf;
    return s + kCrLf;
}

std::string TableHeading(int32_t groups) {
    std::string s =
        std::string(20, ' ') + "Observed Classifications" + kCrLf + std::string(24, ' ');
    for (int32_t g = 1; g <= groups; ++g) s += MaskedNumberText(g, "* #####");
    return s + kCrLf;
}

std::string GroupRow(int32_t what, int32_t observed, const std::vector<int32_t>& cells) {
    std::string s;
    if (what == kScoreNew) {
        // New essays have no observed group to label; 25 blanks equal the 15 + 4 + 6 characters of
        // the other branch, so the counts keep their columns.
        s = std::string(25, ' ');
    } else {
        s = std::string(15, ' ') + (observed == 1 ? "True" : "    ") +
            MaskedNumberText(observed, "  ##  ");
    }
    // cells[0], where ScoreSet counts essays without a predicted group, is not printed, so a row
    // can add up to less than the essays scored.
    for (std::size_t m = 1; m < cells.size(); ++m) s += MaskedNumberText(cells[m], "* #####");
    return s + kCrLf;
}

std::string RunFooter(int32_t what, int32_t correct, int32_t total, const ProjectInfo& p) {
    std::string s = kCrLf;
    if (what == kScoreNew) {
        s += "Results are in file " + p.path2root + p.sname + "new.csv";
    } else {
        // Multiplying by 100.0 first keeps the division out of integers: 7 of 8 gives 87.5. An
        // empty run shows 0 instead of dividing by 0. ScoreSet's total holds only essays with a
        // predicted group.
        const double accuracy = total > 0 ? 100.0 * correct / total : 0.0;
        s += std::string(28, ' ') + "Accuracy = " + MaskedNumberText(accuracy, "* ###.#") + "%";
    }
    return s + kCrLf + kCrLf;
}

std::string DetailLine(int32_t observed, int32_t winner, const GroupScores& scores) {
    std::string s = MaskedNumberText(observed, "* ##") + MaskedNumberText(winner, "* ###");
    for (std::size_t g = 1; g < scores.size(); ++g) {
        // Shares become per cent here: .8765 is shown as 87.65.
        s += MaskedNumberText(static_cast<double>(100 * scores[g]), "* ###.##");
    }
    return s;
}

std::string OneEssayReport(const GroupScores& scores, int32_t winner, const std::string& revealing,
                           const std::string& essay) {
    std::string s = std::string("According to my calculations:") + kCrLf + kCrLf;
    for (std::size_t g = 1; g < scores.size(); ++g) {
        const long double p = scores[g];
        s += "   The probability of this essay coming from group " +
             SignedNumberText(static_cast<double>(g)) + " is ";
        // Both limits are strict, so a p equal to .01 or .99 is printed as a number, while .005
        // becomes "less than .01".
        if (p < 0.01L) {
            s += "less than .01";
        } else if (p > 0.99L) {
            s += "greater than .99";
        } else {
            s += MaskedNumberText(static_cast<double>(p), "#.####");
        }
        s += kCrLf;
    }
    s += kCrLf;
    // Winner 0 means no verdict and must not reach scores[winner], since index 0 belongs to no
    // group.
    if (winner >= 1) {
        // The float .9 is slightly below .9 (about .89999998), which is why a score of .9 passes
        // this strict test; a long double constant would turn it away.
        s += scores[winner] > kVeryCertain
                 ? "Therefore, I am very certain that the essay belongs in group"
                 : "Therefore, I think the essay belongs in group";
        // The signed number brings its own leading blank, so the text before it ends without one.
        s += SignedNumberText(winner);
    } else {
        s += "Therefore, I don't know.";
    }
    s += std::string(kCrLf) + kCrLf;
    s += std::string("-------------------------") + kCrLf;
    s += std::string("Words in the essay that were potentially the most revealing") + kCrLf + kCrLf;
    s += revealing + kCrLf;
    s += std::string("---------------") + kCrLf + essay + kCrLf + kCrLf + kCrLf;
    return s;
}

}  // namespace tav
