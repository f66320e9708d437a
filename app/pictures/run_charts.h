// SPDX-License-Identifier: Apache-2.0
// The four charts of an evaluation, built with Qt Charts from a run record, its agreement
// figures or a cross-validation: observed × predicted heat map, winning probability of right and
// wrong predictions, precision, recall and F1 per group, and accuracy and QWK per fold. The
// desktop shows them in its chart window; files and the HTML report render them offscreen.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "scoring/agreement_report.h"
#include "scoring/run_record.h"

class QChart;
class QValueAxis;

namespace tav {

// A chart with the charts' title style, no animation and its legend below.
std::unique_ptr<QChart> NewChart(const QString& title);
// A value axis from `low` up to at least `high` (figures from 0 to 1 in steps of .2).
QValueAxis* ValueAxis(double low, double high, const QString& title, const QString& format);

// Puts x below and y on the left, and draws every series of the chart against them.
void AddXyAxes(QChart& chart, QValueAxis* x, QValueAxis* y);

std::unique_ptr<QChart> ConfusionChart(const ConfusionCounts& table);
std::unique_ptr<QChart> ConfidenceChart(const ScoringRunRecord& run);
std::unique_ptr<QChart> GroupFiguresChart(const AgreementFigures& figures);
std::unique_ptr<QChart> FoldChart(const CrossValidationResult& result);

// A chart with the name its tab shows and the base name its picture file gets.
struct NamedChart {
    QString name;
    QString file;
    std::unique_ptr<QChart> chart;
};

// A Trial or Train run's three charts, in the order the window and the report show them.
std::vector<NamedChart> RunCharts(const ScoringRunRecord& run);
// A cross-validation's fold chart, then the three charts of all held-out essays together.
std::vector<NamedChart> CrossValidationCharts(const CrossValidationResult& result);

// The series' names that tests and the report read back: a heat-map cell is named
// "observed L, predicted M: COUNT (SHARE%)".
QString HeatCellName(int32_t observed, int32_t predicted, int64_t count, double share);

}  // namespace tav
