// SPDX-License-Identifier: Apache-2.0
// The machine beside a second human rater: human-machine and human-human agreement on the
// essays both raters scored, the degradation between them, the standardized mean difference,
// PRMSE over every essay once some are double-scored, and the acceptance bars an assessment
// program checks. Score points are the group numbers 1..n.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/essay_values.h"
#include "scoring/agreement.h"
#include "scoring/run_record.h"

namespace tav {

// One essay's scores: the first human (the observed group), the machine (the predicted group,
// 0 for none) and the second human when there is one.
struct RatedEssay {
    int32_t human = 0;
    int32_t machine = 0;
    std::optional<int32_t> second;
};

// (mean b - mean a) / SD a, the sample deviation; empty when the deviation is 0 or undefined.
std::optional<double> StandardizedMeanDifference(const std::vector<int32_t>& a,
                                                 const std::vector<int32_t>& b);
// The same over the pooled deviation sqrt((SD a^2 + SD b^2) / 2), for two raters of one kind.
std::optional<double> PooledStandardizedMeanDifference(const std::vector<int32_t>& a,
                                                       const std::vector<int32_t>& b);

// Proportional reduction in mean squared error of the machine against the true score, from
// essays rated once or twice; empty without a double-scored essay or when the true scores'
// estimated variance is not above 0.
std::optional<double> Prmse(const std::vector<RatedEssay>& essays);

struct Bar {
    std::string name;  // "QWK >= .70"
    std::optional<double> value;
    std::optional<bool> met;  // empty when the value is undefined
};

struct SecondRaterFigures {
    std::string source;             // where the second scores came from
    int64_t rated = 0;              // essays of the run the second rater scored
    int64_t unmatched = 0;          // second scores for no essay of the run
    int64_t outOfRange = 0;         // second scores that are not a group number
    int64_t doubleScored = 0;       // essays with both humans and a machine score
    AgreementFigures humanMachine;  // first human against the machine on those essays
    AgreementFigures humanHuman;    // first against second human on those essays
    std::optional<double> degradationQwk, degradationR;  // human-machine minus human-human
    std::optional<double> smdHumanMachine, smdHumanHuman;
    std::optional<double> prmse;
    std::vector<std::string> notes;
};

// The essays of a run with their scores, the second one taken from `second` when given.
std::vector<RatedEssay> RatedEssays(const ScoringRunRecord& run, const EssayValues* second,
                                    SecondRaterFigures* counts = nullptr);

SecondRaterFigures CompareSecondRater(const ScoringRunRecord& run, const EssayValues& second);

// The four bars: QWK and r of the human-machine figures over all essays `all`, the QWK
// degradation and the SMD of the machine (over all essays); the degradation is empty without a
// second rater.
std::vector<Bar> AcceptanceBars(const AgreementFigures& all, std::optional<double> smd,
                                const SecondRaterFigures* second);

// SMD of the machine against the first human over the run's essays with a machine score.
std::optional<double> MachineSmd(const ScoringRunRecord& run);

}  // namespace tav
