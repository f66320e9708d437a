// SPDX-License-Identifier: Apache-2.0
// The Bernoulli scorer's product over absent tokens, formed once per vocabulary in logarithms,
// held against the row-by-row product: the same prediction, probabilities within 1e-9, and a
// log whose printed probabilities differ only in the last digit of a value lying within 1e-9 of
// a rounding boundary.
#include <cmath>
#include <filesystem>
#include <random>

#include "scoring/bernoulli_scorer.h"
#include "scoring/essay_tokens.h"
#include "scoring_fixture.h"
#include "text/number_text.h"
#include "training/recompute_probabilities.h"
#include "training/training_run.h"

using namespace tav;
namespace fs = std::filesystem;

namespace {

constexpr double kClose = 1e-9;

std::size_t Predicted(const GroupScores& s) {
    std::size_t best = 1;
    for (std::size_t g = 2; g < s.size(); ++g) {
        if (s[g] > s[best]) best = g;
    }
    return best;
}

// Whether a probability lies within 1e-9 of a boundary between two seven-decimal texts.
bool NearRoundingBoundary(double p) {
    const double scaled = p * 1e7;
    return std::abs(scaled - std::floor(scaled) - 0.5) * 1e-7 <= kClose;
}

// Scores one essay both ways and checks the rule; `what` names the case in failures.
void ExpectSameScores(const ScoringRows& rows, const GroupScores& priors,
                      const std::vector<std::string>& tokens, const std::string& what) {
    GroupScores exact = priors, fast = priors;
    BernoulliProductExact(exact, rows, tokens);
    BernoulliTerms(rows).Score(fast, rows, tokens);
    ASSERT_EQ(fast.size(), exact.size());
    EXPECT_EQ(Predicted(fast), Predicted(exact)) << what;
    for (std::size_t g = 1; g < exact.size(); ++g) {
        const double e = static_cast<double>(exact[g]), f = static_cast<double>(fast[g]);
        EXPECT_NEAR(f, e, kClose) << what << " group " << g;
        if (!NearRoundingBoundary(e)) {
            EXPECT_EQ(MaskedNumberText(f, "#.#######"), MaskedNumberText(e, "#.#######"))
                << what << " group " << g;
        }
    }
}

ScoringRows Rows(const std::vector<std::pair<std::string, std::array<double, 6>>>& list) {
    ScoringRows rows;
    for (const auto& [vocab, p] : list) rows.Add(vocab, p.data());
    rows.Finish();
    return rows;
}

// Vocabularies and essays built to reach the edges: factors of 0 and 1 that the product leaves
// out, a group without prior, a token on two rows, repeats, and thousands of rows whose
// product lies far outside the extended range.
TEST(BernoulliTermsTest, MatchTheRowByRowProduct) {
    std::mt19937 random(23);
    std::uniform_real_distribution<double> uniform(1e-6, 1 - 1e-6);
    for (int groups = 2; groups <= 5; ++groups) {
        for (int size : {1, 40, 6000}) {
            std::vector<std::pair<std::string, std::array<double, 6>>> list;
            for (int i = 0; i < size; ++i) {
                std::array<double, 6> p{};
                for (int g = 1; g <= groups; ++g) p[g] = uniform(random);
                if (i % 17 == 3) p[1] = 0;
                if (i % 19 == 5) p[groups] = 1;
                list.push_back({"w" + std::to_string(i % 5000), p});  // some tokens twice
            }
            const ScoringRows rows = Rows(list);
            GroupScores even(groups + 1, 1.0L / groups), noFirst = even;
            even[0] = noFirst[0] = noFirst[1] = 0;
            for (int essay = 0; essay < 12; ++essay) {
                std::vector<std::string> tokens = {"absent", "w0", "w0"};
                for (int t = 0; t < essay * 40; ++t)
                    tokens.push_back("w" + std::to_string(random() % (size + 10)));
                const std::string what = std::to_string(groups) + " groups, " +
                                         std::to_string(size) + " rows, essay " +
                                         std::to_string(essay);
                ExpectSameScores(rows, even, tokens, what);
                ExpectSameScores(rows, noFirst, tokens, what + ", no first prior");
            }
        }
    }
}

// A vocabulary large enough for its logarithms to be taken on several threads scores every
// essay to the very digits of one pass over the rows in row order.
TEST(BernoulliTermsTest, LargeVocabulariesScoreAsOnePassOverTheRows) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(1e-7, 1 - 1e-7);
    for (int groups : {2, 5}) {
        std::vector<std::pair<std::string, std::array<double, 6>>> list;
        for (int i = 0; i < 30000; ++i) {
            std::array<double, 6> p{};
            for (int g = 1; g <= groups; ++g) p[g] = i % 23 == 1 ? 1.0 : uniform(random);
            list.push_back({"t" + std::to_string(i), p});
        }
        const ScoringRows rows = Rows(list);
        const BernoulliTerms terms(rows);
        auto factor = [](long double q) { return q > 0 && q < 1 ? std::log(q) : 0.0L; };
        for (int essay = 0; essay < 4; ++essay) {
            std::vector<std::string> tokens;
            for (int t = 0; t < 300 * essay; ++t)
                tokens.push_back("t" + std::to_string(random() % 31000));
            GroupScores fast(groups + 1, 1.0L / groups);
            fast[0] = 0;
            GroupScores expected = fast;
            terms.Score(fast, rows, tokens);
            // The reference: absent terms summed row by row, then the present rows in order.
            std::vector<char> present(rows.Size(), 0);
            for (const std::string& t : tokens) {
                const auto [first, last] = rows.Find(t);
                for (uint32_t place = first; place < last; ++place) present[rows.RowAt(place)] = 1;
            }
            std::array<long double, 6> logs{};
            long double top = -INFINITY;
            for (int g = 1; g <= groups; ++g) {
                long double absent = 0;
                for (std::size_t i = 0; i < rows.Size(); ++i)
                    absent += factor(1 - static_cast<long double>(rows.P(i)[g]));
                long double sum = std::log(expected[g]) + absent;
                for (std::size_t i = 0; i < rows.Size(); ++i) {
                    if (!present[i]) continue;
                    const long double p = rows.P(i)[g];
                    sum += factor(p) - factor(1 - p);
                }
                logs[g] = sum;
                top = std::max(top, sum);
            }
            for (int g = 1; g <= groups; ++g) expected[g] = std::exp(logs[g] - top);
            NormaliseScores(expected);
            for (int g = 1; g <= groups; ++g)
                EXPECT_EQ(fast[g], expected[g]) << groups << " groups, essay " << essay;
        }
    }
}

// The command line tests' corpus, trained for real: every training and trial essay, words and
// phrases, both tables.
class BernoulliCorpusTest : public ScoringTest {};

TEST_F(BernoulliCorpusTest, ScoresMatchTheRowByRowProductOnTheTestCorpus) {
    const std::string corpus = std::string(TEST_FIXTURES_DIR) + "/cli/";
    const char* groupFolders[] = {"", "1-garden/", "2-computer/"};
    for (int g = 1; g <= 2; ++g) gProject.path2train[g] = corpus + "train/" + groupFolders[g];
    TrainKind(1);
    TrainKind(2);
    std::vector<std::string> essays;
    for (const char* set : {"train/", "trial/"}) {
        for (int g = 1; g <= 2; ++g) {
            for (const auto& entry : fs::directory_iterator(corpus + set + groupFolders[g]))
                essays.push_back(testsupport::ReadFile(entry.path().string()));
        }
    }
    ASSERT_GE(essays.size(), 12u);
    gScoringOptions.Model = 2;
    const GroupScores priors = {0, 0.5L, 0.5L};
    for (int32_t stemmed : {0, 1}) {
        gScoringOptions.Stemmed = stemmed;
        for (int32_t kind : {1, 2}) {
            std::string condition;
            int32_t k = kind;
            RecomputeProbabilities(condition, k, 0);
            ASSERT_FALSE(condition.empty());
            const std::string table = ScoringTable();
            const ScoringRows rows = LoadScoringRows(
                table, condition, ScorerSelectSql(table, condition) + LowInfoCut(), 3, 5);
            ASSERT_GT(rows.Size(), 20u) << table << " kind " << kind;
            for (std::size_t e = 0; e < essays.size(); ++e) {
                ExpectSameScores(
                    rows, priors, EssayTokens(essays[e], kind, table),
                    table + " kind " + std::to_string(kind) + " essay " + std::to_string(e));
            }
        }
    }
}

}  // namespace
