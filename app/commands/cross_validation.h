// SPDX-License-Identifier: Apache-2.0
// Cross-validation of the open project: the essays it has trained dealt into K stratified folds,
// K models trained in a scratch database made from the template (the project's own database is
// only read for the list of trained essays), each fold's held-out essays scored by an ordinary
// Trial run and compared with their groups. Everything scratch lives in one temporary folder that
// is removed at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scoring/agreement_report.h"
#include "training/scoring_options.h"

namespace tav {

struct CrossValidationSettings {
    int32_t folds = 5;
    uint64_t seed = 1;
    ScoringOptions options;  // model, token kinds and include flags of the scoring runs
    // The share of each fold's training essays its model learns from (the learning curve):
    // the essays of each group are dealt into ten stratified parts by the seed, and a fold
    // keeps those of the first percent / 10 parts, so that a larger share holds a smaller one
    // (and at least one essay of each group).
    int32_t trainPercent = 100;
};

// Each training folder's essays, as training lists them (group 1 at index 0). False with the
// reason when a folder cannot be listed.
bool ListTrainingEssays(std::vector<std::vector<std::string>>& essays, std::string& error);

// The essays the open project has trained, by full path, per group (group 1 at index 0), read
// from database 1: an essay untrained since, or added to a folder but never trained, is not
// among them. False with the reason when the database cannot tell, or an essay cannot be read.
bool ReadTrainedEssays(std::vector<std::vector<std::string>>& essays, std::string& error);

// Runs the folds for gProject over `essays` (as ReadTrainedEssays gives them). `progress`
// hears one line per step. Needs database 1 closed;
// leaves it closed, and gProject and gScoringOptions as they were. False with the reason when
// the folds cannot be made or a fold cannot be trained.
bool RunCrossValidation(const CrossValidationSettings& settings,
                        const std::vector<std::vector<std::string>>& essays,
                        CrossValidationResult& result, std::string& error,
                        const std::function<void(const std::string&)>& progress);

// Cross-validates `essays` (as ReadTrainedEssays gives them) at 10 %, 20 %, ... 100 % of the
// training essays, on the same folds.
struct LearningCurve;
bool RunLearningCurve(const CrossValidationSettings& settings,
                      const std::vector<std::vector<std::string>>& essays, LearningCurve& curve,
                      std::string& error, const std::function<void(const std::string&)>& progress);

}  // namespace tav
