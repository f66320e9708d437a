// SPDX-License-Identifier: Apache-2.0
// A calibration of the model's probabilities, fitted on held-out essays (a cross-validation's):
// for each group a map from its probability to the share of essays that were in the group,
// isotonic (pool-adjacent-violators, linear between the fitted points) or Platt's sigmoid of
// the probability's logit; the mapped probabilities are normalised to sum 1. Kept in a small
// text file beside the project file and applied only when asked, beside the model's own
// probabilities and never in their place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scoring/run_record.h"

namespace tav {

enum class CalibrationMethod { kIsotonic, kPlatt };

struct GroupCalibration {
    std::vector<double> x, y;  // isotonic: the fitted points, x rising
    double a = 0, b = 0;       // Platt: 1 / (1 + exp(a * logit(p) + b))
};

struct CalibrationMap {
    CalibrationMethod method = CalibrationMethod::kIsotonic;
    int32_t groups = 0;
    int64_t essays = 0;                      // held-out essays it was fitted on
    std::string summary;                     // the scoring options they were scored with
    std::vector<GroupCalibration> perGroup;  // groups 1..n at 0..n-1
};

// Fits on essays with an observed group and probabilities.
CalibrationMap FitCalibration(const std::vector<ScoredEssay>& essays, int32_t groups,
                              CalibrationMethod method);

// One group's mapped probability, before normalising.
double MapProbability(const CalibrationMap& map, int32_t group, double p);
// The calibrated probabilities of an essay (groups 1..n at 0..n-1); the model's own when they
// cannot be mapped (no map for as many groups, or all mapped to 0).
std::vector<double> CalibratedProbabilities(const CalibrationMap& map,
                                            const std::vector<double>& probabilities);
// The run with every essay's probabilities calibrated (its predicted groups unchanged).
ScoringRunRecord CalibratedRun(const CalibrationMap& map, const ScoringRunRecord& run);

// "sname.calibration" in the project folder.
std::string CalibrationPath(const std::string& projectFolder, const std::string& shortName);
// The file's text and reading it back; false with a reason when it is not a calibration.
std::string CalibrationText(const CalibrationMap& map);
bool ReadCalibration(const std::string& path, CalibrationMap& map, std::string& error);

const char* MethodName(CalibrationMethod method);

}  // namespace tav
