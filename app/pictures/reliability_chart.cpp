// SPDX-License-Identifier: Apache-2.0
#include "pictures/reliability_chart.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include "pictures/run_charts.h"

namespace tav {

// Draws the share of right predictions against mean confidence as a joined line with a marker on
// each bin, over a dashed diagonal where the two are equal. One pass over the bins feeds both line
// and markers, so they can't drift apart.
std::unique_ptr<QChart> ReliabilityChart(const CalibrationFigures& c) {
    auto chart = NewChart("Reliability of the top probability");

    auto* diagonal = new QLineSeries;
    diagonal->setName("Perfectly calibrated");
    diagonal->append(0, 0);
    diagonal->append(1, 1);
    QPen dashed(QColor(120, 120, 120));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidthF(1.5);
    diagonal->setPen(dashed);

    auto* line = new QLineSeries;
    line->setName("Share right by confidence");
    QPen solid(QColor(33, 102, 172));
    solid.setWidthF(2.5);
    line->setPen(solid);
    auto* points = new QScatterSeries;
    points->setName(QString("Bins with essays (of %1)").arg(c.essays));
    points->setColor(QColor(33, 102, 172));
    points->setMarkerSize(9);
    for (const ReliabilityBin& b : c.bins) {
        // A bin without both figures has no place on the chart. The line then runs straight from
        // the bin before it to the bin after.
        if (!b.confidence || !b.accuracy) continue;
        line->append(*b.confidence, *b.accuracy);
        points->append(*b.confidence, *b.accuracy);
    }
    // The diagonal goes in first so that the run's line and points are drawn over it. All three
    // must be in the chart before AddXyAxes, which attaches the series it finds there.
    chart->addSeries(diagonal);
    chart->addSeries(line);
    chart->addSeries(points);
    QValueAxis* x = ValueAxis(0, 1, "Mean top probability in the bin", "%.1f");
    QValueAxis* y = ValueAxis(0, 1, "Share of its essays predicted right", "%.1f");
    AddXyAxes(*chart, x, y);
    return chart;
}

}  // namespace tav
