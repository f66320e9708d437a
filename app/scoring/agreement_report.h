// SPDX-License-Identifier: Apache-2.0
// The agreement report: the figures of agreement.h as the pane shows them after a run's own
// report, for a run record or a scoring log, and the report of a cross-validation. Pure text
// builders (lines end in CR LF, as every pane report).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scoring/agreement.h"
#include "scoring/run_record.h"

namespace tav {

// The figures under a heading line naming what they are about.
std::string AgreementReport(const AgreementFigures& a, const std::string& heading);

// A run's or a log's agreement report; a New run has no observed groups and says so.
std::string RunAgreementReport(const ScoringRunRecord& run, const std::string& source);

// One fold of a cross-validation: its essays and the agreement of its held-out essays.
struct FoldResult {
    int32_t fold = 0;
    int64_t trained = 0;  // training essays the fold's model learned from
    int64_t heldOut = 0;  // held-out essays scored
    ConfusionCounts table;
    AgreementFigures figures;
    std::vector<ScoredEssay> essays;  // the held-out essays as the fold's model scored them
};

struct CrossValidationResult {
    int32_t folds = 0;
    uint64_t seed = 0;
    int32_t groups = 0;
    std::string summary;  // the scoring runs' option summary
    int32_t model = 1;
    bool words = true, phrases = false, arguments = false;  // the kinds trained and scored
    std::vector<FoldResult> perFold;
    ConfusionCounts pooled;
    AgreementFigures pooledFigures;
    MeanSd accuracy, qwk, exact, adjacent;
};

// Fills the pooled table, its figures and the means and deviations from perFold.
void SummariseFolds(CrossValidationResult& result);

std::string CrossValidationReport(const CrossValidationResult& result);

// A number printed with a printf format, and a text right-aligned in `width` characters (one
// blank before it when it is as wide or wider): the pieces of the reports' columns.
std::string Printed(const char* format, double value);
std::string Field(const std::string& text, std::size_t width);

// "0.8123" / "85.0%", or "undefined".
std::string FigureText(const std::optional<double>& value);
std::string PercentText(const std::optional<double>& fraction);

}  // namespace tav
