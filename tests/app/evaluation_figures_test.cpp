// SPDX-License-Identifier: Apache-2.0
// The evaluation's figures against independent computations: the second rater's SMD,
// degradation and PRMSE on a small fixture worked by hand, the Brier score and reliability
// curve against scikit-learn, bootstrap intervals, subgroups against each subgroup alone, and
// every flag of essays that need a human at the edges of its threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "evaluation/bootstrap.h"
#include "evaluation/calibration.h"
#include "evaluation/calibration_map.h"
#include "evaluation/essay_values.h"
#include "evaluation/needs_human.h"
#include "evaluation/second_rater.h"
#include "evaluation/subgroups.h"
#include "support/odbc_env.h"

using namespace tav;

namespace {

ScoredEssay Essay(const std::string& file, int32_t observed, int32_t predicted,
                  std::vector<double> probabilities = {}) {
    ScoredEssay e{file, observed, predicted, std::move(probabilities)};
    return e;
}

ScoringRunRecord RunOf(int32_t groups, std::vector<ScoredEssay> essays) {
    ScoringRunRecord run;
    run.what = 1;
    run.groups = groups;
    run.essays = std::move(essays);
    return run;
}

EssayValues Values(std::map<std::string, std::string> byId) {
    return EssayValues{"test", std::move(byId)};
}

// QWK and Pearson's r from their textbook forms over pairs, not from a table of counts:
// QWK = 1 - n * sum (a_i - b_i)^2 / sum_i sum_j (a_i - b_j)^2 (Cohen 1968, the squared weights).
double Qwk(const std::vector<int>& a, const std::vector<int>& b) {
    double observed = 0, chance = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        observed += (a[i] - b[i]) * (a[i] - b[i]);
        for (std::size_t j = 0; j < b.size(); ++j) chance += (a[i] - b[j]) * (a[i] - b[j]);
    }
    return 1 - static_cast<double>(a.size()) * observed / chance;
}

double Pearson(const std::vector<int>& a, const std::vector<int>& b) {
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= a.size();
    mb /= b.size();
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

// Six essays (first human, machine, second human); e4 and e5 are scored by one human only.
ScoringRunRecord SecondRaterRun() {
    return RunOf(3, {Essay("e1", 1, 1), Essay("e2", 2, 3), Essay("e3", 3, 3), Essay("e4", 2, 2),
                     Essay("e5", 1, 2), Essay("e6", 3, 3)});
}
const std::map<std::string, std::string> kSecond = {{"e1", "1"}, {"e2", "2"},        {"e3", "2"},
                                                    {"e6", "3"}, {"elsewhere", "2"}, {"e4", "7"}};

}  // namespace

// SMD = (mean machine - mean human) / SD human, and for two humans the pooled SD
// sqrt((SD1^2 + SD2^2) / 2) (Williamson, Xi & Breyer 2012, "A framework for evaluation and use
// of automated scoring"); degradation = human-machine minus human-human agreement.
TEST(SecondRater, SmdAndDegradationByHand) {
    const SecondRaterFigures f = CompareSecondRater(SecondRaterRun(), Values(kSecond));
    EXPECT_EQ(f.doubleScored, 4);
    EXPECT_EQ(f.rated, 4);
    EXPECT_EQ(f.unmatched, 1);
    EXPECT_EQ(f.outOfRange, 1);
    // Double-scored: human 1,2,3,3 (mean 2.25, sample variance 2.75/3), machine 1,3,3,3 (mean
    // 2.5), second 1,2,2,3 (mean 2, sample variance 2/3).
    ASSERT_TRUE(f.smdHumanMachine && f.smdHumanHuman);
    EXPECT_NEAR(*f.smdHumanMachine, 0.25 / std::sqrt(2.75 / 3), 1e-12);
    EXPECT_NEAR(*f.smdHumanHuman, -0.25 / std::sqrt((2.75 / 3 + 2.0 / 3) / 2), 1e-12);
    const std::vector<int> h{1, 2, 3, 3}, m{1, 3, 3, 3}, s{1, 2, 2, 3};
    ASSERT_TRUE(f.degradationQwk && f.degradationR);
    EXPECT_NEAR(*f.degradationQwk, Qwk(h, m) - Qwk(h, s), 1e-12);
    EXPECT_NEAR(*f.degradationR, Pearson(h, m) - Pearson(h, s), 1e-12);
    // Over all six essays: human mean 2, sample variance 4/5; machine mean 14/6.
    ASSERT_TRUE(MachineSmd(SecondRaterRun()));
    EXPECT_NEAR(*MachineSmd(SecondRaterRun()), (14.0 / 6 - 2) / std::sqrt(0.8), 1e-12);
}

// PRMSE as Loukina, Madnani, Cahill et al. (2020), "Using PRMSE to evaluate automated scoring
// systems in the presence of label noise" define it: with c_i ratings of essay i and their
// mean h_i, N = sum c_i, the human error variance V_e from the double-scored essays' spread,
// V_T = (sum c_i (h_i - h)^2 - (n - 1) V_e) / (N - sum c_i^2 / N),
// MSE_T = (sum c_i (h_i - m_i)^2 - n V_e) / N, PRMSE = 1 - MSE_T / V_T.
TEST(SecondRater, PrmseByHand) {
    // c = 2,2,2,1,1,2; h_i = 1, 2, 2.5, 2, 1, 3; machine 1,3,3,2,2,3. V_e: only e3 spreads,
    // (3-2.5)^2 + (2-2.5)^2 = 0.5 over 4 double-scored essays = 0.125. N = 10, sum c^2 = 18,
    // h = 20/10 = 2; sum c (h_i - h)^2 = 2 + 0 + 0.5 + 0 + 1 + 2 = 5.5;
    // sum c (h_i - m_i)^2 = 0 + 2 + 0.5 + 0 + 1 + 0 = 3.5.
    const double trueVariance = (5.5 - 5 * 0.125) / (10 - 18.0 / 10);
    const double trueError = (3.5 - 6 * 0.125) / 10;
    const SecondRaterFigures f = CompareSecondRater(SecondRaterRun(), Values(kSecond));
    ASSERT_TRUE(f.prmse);
    EXPECT_NEAR(*f.prmse, 1 - trueError / trueVariance, 1e-12);
    // Without a double-scored essay there is no error variance to estimate.
    EXPECT_FALSE(CompareSecondRater(SecondRaterRun(), Values({})).prmse);
}

TEST(SecondRater, BarsAtTheirEdges) {
    struct Case {
        double qwk, r, degradation, smd;
        bool qwkMet, rMet, degradationMet, smdMet;
    };
    const Case cases[] = {
        {0.70, 0.70, -0.0999, 0.15, true, true, true, true},
        {0.6999, 0.6999, -0.10, -0.1501, false, false, false, false},
        {0.95, 0.40, 0.05, -0.15, true, false, true, true},
    };
    for (const Case& c : cases) {
        AgreementFigures all;
        all.qwk = c.qwk;
        all.pearson = c.r;
        SecondRaterFigures second;
        second.degradationQwk = c.degradation;
        const std::vector<Bar> bars = AcceptanceBars(all, c.smd, &second);
        ASSERT_EQ(bars.size(), 4u);
        EXPECT_EQ(bars[0].met, c.qwkMet) << c.qwk;
        EXPECT_EQ(bars[1].met, c.rMet) << c.r;
        EXPECT_EQ(bars[2].met, c.degradationMet) << c.degradation;
        EXPECT_EQ(bars[3].met, c.smdMet) << c.smd;
    }
    // Without a second rater the degradation is not known, neither met nor not.
    EXPECT_FALSE(AcceptanceBars(AgreementFigures{}, std::nullopt, nullptr)[2].met.has_value());
}

TEST(Bootstrap, ReproducibleForASeedAndAroundThePoint) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    ConfusionCounts table(4);
    for (int i = 0; i < 300; ++i) {
        const int32_t observed = 1 + i % 4;
        const int32_t predicted = i % 7 == 0 ? 1 + (i / 7) % 4 : observed;
        pairs.emplace_back(observed, predicted);
        table.Add(observed, predicted);
    }
    const AgreementFigures point = ComputeAgreement(table);
    const AgreementIntervals a = BootstrapAgreement(pairs, 4, 1000, 42);
    const AgreementIntervals b = BootstrapAgreement(pairs, 4, 1000, 42);
    const AgreementIntervals c = BootstrapAgreement(pairs, 4, 1000, 43);
    const std::pair<const Interval*, std::optional<double>> figures[] = {
        {&a.accuracy, point.accuracy}, {&a.exact, point.exact}, {&a.adjacent, point.adjacent},
        {&a.kappa, point.kappa},       {&a.qwk, point.qwk},     {&a.pearson, point.pearson}};
    for (const auto& [interval, value] : figures) {
        ASSERT_TRUE(interval->low && interval->high && value);
        EXPECT_LE(*interval->low, *value);
        EXPECT_GE(*interval->high, *value);
        EXPECT_LT(*interval->low, *interval->high);
        EXPECT_EQ(interval->defined, 1000);
    }
    EXPECT_EQ(a.qwk.low, b.qwk.low);
    EXPECT_EQ(a.qwk.high, b.qwk.high);
    EXPECT_NE(a.qwk.low, c.qwk.low);
    // The percentiles interpolate as numpy's default does.
    EXPECT_DOUBLE_EQ(Quantile({1, 2, 3, 4, 5}, 0.025), 1.1);
    EXPECT_DOUBLE_EQ(Quantile({1, 2, 3, 4, 5}, 0.975), 4.9);
}

TEST(Subgroups, EqualToEachSubgroupScoredAlone) {
    std::vector<ScoredEssay> essays;
    std::map<std::string, std::string> of;
    std::map<std::string, std::vector<ScoredEssay>> alone;
    for (int i = 0; i < 90; ++i) {
        const int32_t observed = 1 + i % 3;
        const int32_t predicted = i % 5 == 0 ? 1 + (i + 1) % 3 : observed;
        const std::string id = "essay" + std::to_string(i);
        // 39 essays in A, 30 in B, 20 in C (exactly the minimum) and 1 in D.
        const std::string group = i < 39 ? "A" : i < 69 ? "B" : i < 89 ? "C" : "D";
        essays.push_back(Essay(id, observed, predicted));
        of[id] = group;
        alone[group].push_back(essays.back());
    }
    const SubgroupReport r = CompareSubgroups(RunOf(3, essays), Values(of), 20);
    ASSERT_EQ(r.shown.size(), 3u);
    for (const SubgroupFigures& g : r.shown) {
        const AgreementFigures own = ComputeAgreement(RunOf(3, alone[g.name]).Table());
        EXPECT_EQ(g.essays, static_cast<int64_t>(alone[g.name].size()));
        EXPECT_EQ(g.figures.accuracy, own.accuracy) << g.name;
        EXPECT_EQ(g.figures.qwk, own.qwk) << g.name;
        EXPECT_EQ(g.figures.kappa, own.kappa) << g.name;
        EXPECT_EQ(g.figures.exact, own.exact) << g.name;
        EXPECT_EQ(g.figures.adjacent, own.adjacent) << g.name;
        EXPECT_EQ(g.figures.pearson, own.pearson) << g.name;
    }
    ASSERT_FALSE(r.notes.empty());
    EXPECT_NE(r.notes[0].find("D (1)"), std::string::npos) << r.notes[0];
    // One more essay needed: C (20) hides with a minimum of 21.
    EXPECT_EQ(CompareSubgroups(RunOf(3, essays), Values(of), 21).shown.size(), 2u);
}

TEST(Subgroups, SmdInUnitsOfAllHumanScores) {
    // Human 1,2,3,1,2,3 (mean 2, sample variance 4/5); subgroup X: humans 1,2,3, machine 2,3,3.
    const ScoringRunRecord run = RunOf(3, {Essay("a", 1, 2), Essay("b", 2, 3), Essay("c", 3, 3),
                                           Essay("d", 1, 1), Essay("e", 2, 2), Essay("f", 3, 3)});
    const SubgroupReport r = CompareSubgroups(
        run, Values({{"a", "X"}, {"b", "X"}, {"c", "X"}, {"d", "Y"}, {"e", "Y"}, {"f", "Y"}}), 1);
    ASSERT_EQ(r.shown.size(), 2u);
    ASSERT_TRUE(r.shown[0].smd && r.shown[1].smd);
    EXPECT_NEAR(*r.shown[0].smd, (8.0 / 3 - 2) / std::sqrt(0.8), 1e-12);
    EXPECT_NEAR(*r.shown[1].smd, 0.0, 1e-12);
}

// 400 essays of 4 groups with probabilities from a fixed generator, some sure, some not; the
// lines "observed predicted p1 .. p4" go to `lines`.
std::vector<ScoredEssay> GeneratedEssays(std::ostringstream& lines) {
    std::vector<ScoredEssay> essays;
    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    lines.precision(17);
    for (int i = 0; i < 400; ++i) {
        std::vector<double> p(4);
        double sum = 0;
        const double sharpness = 1 + 12 * next();
        for (double& v : p) sum += (v = std::pow(next(), sharpness));
        for (double& v : p) v /= sum;
        int32_t predicted = 1;
        for (int32_t g = 2; g <= 4; ++g) {
            if (p[g - 1] > p[predicted - 1]) predicted = g;
        }
        const int32_t observed = next() < 0.7 ? predicted : 1 + static_cast<int32_t>(next() * 4);
        essays.push_back(Essay("e" + std::to_string(i), observed, predicted, p));
        lines << observed << ' ' << predicted;
        for (double v : p) lines << ' ' << v;
        lines << '\n';
    }
    return essays;
}

TEST(Calibration, AgainstScikitLearn) {
    std::ostringstream lines;
    const std::vector<ScoredEssay> essays = GeneratedEssays(lines);
    const std::string dir = testsupport::MakeTempDir("tavolin-calibration-");
    testsupport::WriteFile(dir + "essays.txt", lines.str());
    // Debian's own interpreter, for which python3-sklearn is installed.
    const std::string command = "/usr/bin/python3 " TEST_TOOLS_DIR "/calibration_reference.py '" +
                                dir + "essays.txt' > '" + dir + "reference.txt'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "needs python3-sklearn (install-deps.sh)";
    std::istringstream reference(testsupport::ReadFile(dir + "reference.txt"));
    testsupport::RemoveTree(dir);

    const CalibrationFigures c = ComputeCalibration(RunOf(4, essays));
    double brier = 0;
    reference >> brier;
    ASSERT_TRUE(c.brier);
    EXPECT_NEAR(*c.brier, brier, 1e-12);
    double ece = 0;
    for (const ReliabilityBin& bin : c.bins) {
        if (bin.essays == 0) continue;
        double confidence = 0, right = 0;
        ASSERT_TRUE(reference >> confidence >> right) << "fewer bins than " << bin.low;
        EXPECT_NEAR(*bin.confidence, confidence, 1e-12) << bin.low;
        EXPECT_NEAR(*bin.accuracy, right, 1e-12) << bin.low;
        ece += static_cast<double>(bin.essays) / 400 * std::abs(right - confidence);
    }
    double extra = 0;
    EXPECT_FALSE(reference >> extra) << "more bins in the reference";
    ASSERT_TRUE(c.ece);
    EXPECT_NEAR(*c.ece, ece, 1e-12);
    // A confidence on an inner edge belongs to the bin below it, as in the reference.
    EXPECT_EQ(ReliabilityBinOf(0.5, 10), 4);
    EXPECT_EQ(ReliabilityBinOf(0.50001, 10), 5);
    EXPECT_EQ(ReliabilityBinOf(1.0, 10), 9);
    EXPECT_EQ(ReliabilityBinOf(0.0, 10), 0);
}

TEST(NeedsHuman, EveryFlagAtItsEdges) {
    NeedsHumanSettings s;
    s.minMargin = 0.25;
    s.minKnown = 0.5;
    s.discrepancy = 2;
    const LengthRange range{8.0, 100.0};
    struct Case {
        const char* name;
        std::vector<double> probabilities;
        int64_t kept, known;
        int32_t predicted;
        std::optional<int32_t> human;
        uint32_t flags;
    };
    const Case cases[] = {
        {"margin at the threshold", {0.625, 0.375, 0}, 10, 10, 1, std::nullopt, 0},
        {"margin below it", {0.6249, 0.3751, 0}, 10, 10, 1, std::nullopt, kLowMargin},
        {"no prediction", {0, 0, 0}, 10, 10, 0, std::nullopt, kLowMargin},
        {"known at the threshold", {1, 0, 0}, 10, 5, 1, std::nullopt, 0},
        {"known below it", {1, 0, 0}, 10, 4, 1, std::nullopt, kFewKnownWords},
        {"shortest kept", {1, 0, 0}, 8, 8, 1, std::nullopt, 0},
        {"shorter", {1, 0, 0}, 7, 7, 1, std::nullopt, kTooShort},
        {"longest kept", {1, 0, 0}, 100, 100, 1, std::nullopt, 0},
        {"longer", {1, 0, 0}, 101, 101, 1, std::nullopt, kTooLong},
        {"words not counted", {1, 0, 0}, -1, -1, 1, std::nullopt, 0},
        {"one point off", {0, 1, 0}, 10, 10, 2, 1, 0},
        {"two points off", {0, 0, 1}, 10, 10, 3, 1, kDiscrepancy},
        {"two points off, no human score", {0, 0, 1}, 10, 10, 3, std::nullopt, 0},
        {"several",
         {0.5, 0.5, 0},
         2,
         0,
         1,
         3,
         kLowMargin | kFewKnownWords | kTooShort | kDiscrepancy},
    };
    for (const Case& c : cases) {
        ScoredEssay e = Essay("e", 1, c.predicted, c.probabilities);
        e.keptWords = c.kept;
        e.knownWords = c.known;
        EXPECT_EQ(NeedsHumanFlags(e, s, range, c.human), c.flags) << c.name;
    }
    EXPECT_EQ(FlagsText(kLowMargin | kTooLong), "low-margin+too-long");
    // The 1st and 99th percentiles of 1..101 words, interpolated: 2 and 100.
    std::vector<int64_t> words;
    for (int64_t w = 101; w >= 1; --w) words.push_back(w);
    const LengthRange made = LengthRangeOf(words, NeedsHumanSettings{});
    EXPECT_DOUBLE_EQ(*made.shortest, 2.0);
    EXPECT_DOUBLE_EQ(*made.longest, 100.0);
}

TEST(EssayValues, ReadsIdsAndRefusesWhatIsNotAList) {
    const std::string dir = testsupport::MakeTempDir("tavolin-values-");
    testsupport::WriteFile(
        dir + "good.csv",
        "\xEF\xBB\xBFid,score\r\na.txt,2\r\n\"b, c.txt\",3\r\n\r\nsub/d.txt , 1\n");
    testsupport::WriteFile(dir + "twice.csv", "a.txt,2\na.txt,3\n");
    testsupport::WriteFile(dir + "three.csv", "a.txt,2,4\n");
    EssayValues v;
    std::string error;
    ASSERT_TRUE(ReadEssayValuesFile(dir + "good.csv", "ratings", v, error)) << error;
    EXPECT_EQ(v.byId.size(), 3u);
    EXPECT_EQ(v.byId.at("b, c.txt"), "3");
    EXPECT_EQ(v.byId.at("sub/d.txt"), "1");
    // By the essay's id, by its log name, or by its name's last part.
    EXPECT_EQ(ValueOf(v, Essay("a.txt", 1, 1)), "2");
    EXPECT_EQ(ValueOf(v, Essay("/train/g1/a.txt", 1, 1)), "2");
    ScoredEssay folder = Essay("d.txt", 0, 1);
    folder.id = "sub/d.txt";
    EXPECT_EQ(ValueOf(v, folder), "1");
    EXPECT_FALSE(ValueOf(v, Essay("e.txt", 1, 1)));
    EXPECT_FALSE(ReadEssayValuesFile(dir + "twice.csv", "ratings", v, error));
    EXPECT_NE(error.find("comes twice"), std::string::npos) << error;
    EXPECT_FALSE(ReadEssayValuesFile(dir + "three.csv", "ratings", v, error));
    EXPECT_FALSE(ReadEssayValuesFile(dir + "missing.csv", "ratings", v, error));
    EXPECT_EQ(ScorePoint("3", 3), 3);
    EXPECT_FALSE(ScorePoint("4", 3));
    EXPECT_FALSE(ScorePoint("2.5", 3));
    testsupport::RemoveTree(dir);
}

TEST(CalibrationMap, IsotonicAndPlattAgainstScikitLearn) {
    std::ostringstream ignored, lines;
    const std::vector<ScoredEssay> essays = GeneratedEssays(ignored);
    lines.precision(17);
    for (const ScoredEssay& e : essays) {
        lines << e.observed;
        for (double v : e.probabilities) lines << ' ' << v;
        lines << '\n';
    }
    std::vector<double> queries = {0.0, 1e-9, 0.001, 0.5, 0.999, 1.0};
    for (int i = 0; i < 40; ++i) queries.push_back(essays[i].probabilities[i % 4]);
    for (int i = 1; i < 20; ++i) queries.push_back(i / 20.0);
    std::ostringstream q;
    q.precision(17);
    for (double v : queries) q << v << '\n';
    const std::string dir = testsupport::MakeTempDir("tavolin-calibration-fit-");
    testsupport::WriteFile(dir + "essays.txt", lines.str());
    testsupport::WriteFile(dir + "queries.txt", q.str());
    const std::string command = "/usr/bin/python3 " TEST_TOOLS_DIR
                                "/calibration_fit_reference.py '" +
                                dir + "essays.txt' '" + dir + "queries.txt' > '" + dir + "out.txt'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "needs python3-sklearn (install-deps.sh)";
    std::istringstream reference(testsupport::ReadFile(dir + "out.txt"));
    testsupport::RemoveTree(dir);

    const CalibrationMap isotonic = FitCalibration(essays, 4, CalibrationMethod::kIsotonic);
    const CalibrationMap platt = FitCalibration(essays, 4, CalibrationMethod::kPlatt);
    EXPECT_EQ(isotonic.essays, 400);
    for (int32_t g = 1; g <= 4; ++g) {
        std::string word;
        ASSERT_TRUE(reference >> word) << g;
        ASSERT_EQ(word, "isotonic");
        for (double query : queries) {
            double expected = 0;
            ASSERT_TRUE(reference >> expected);
            EXPECT_NEAR(MapProbability(isotonic, g, query), expected, 1e-12)
                << "group " << g << " at " << query;
        }
        double a = 0, b = 0;
        ASSERT_TRUE(reference >> word >> a >> b);
        ASSERT_EQ(word, "platt");
        // Two optimisers of the same likelihood: the same curve to a few decimals.
        for (double query : queries) {
            const double f = std::log(std::clamp(query, 1e-12, 1 - 1e-12) /
                                      (1 - std::clamp(query, 1e-12, 1 - 1e-12)));
            EXPECT_NEAR(MapProbability(platt, g, query), 1 / (1 + std::exp(a * f + b)), 1e-4)
                << "group " << g << " at " << query;
        }
    }
    // The calibrated probabilities sum to 1, and a map read back maps as the one written.
    const std::vector<double> p = CalibratedProbabilities(isotonic, essays[7].probabilities);
    double sum = 0;
    for (double v : p) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    const std::string file =
        testsupport::MakeTempDir("tavolin-calibration-file-") + "p.calibration";
    for (const CalibrationMap* map : {&isotonic, &platt}) {
        testsupport::WriteFile(file, CalibrationText(*map));
        CalibrationMap read;
        std::string error;
        ASSERT_TRUE(ReadCalibration(file, read, error)) << error;
        for (double query : queries) {
            EXPECT_EQ(MapProbability(read, 2, query), MapProbability(*map, 2, query)) << query;
        }
    }
    testsupport::WriteFile(file, "something else\n");
    CalibrationMap read;
    std::string error;
    EXPECT_FALSE(ReadCalibration(file, read, error));
    testsupport::RemoveTree(file.substr(0, file.rfind('/') + 1));
}
