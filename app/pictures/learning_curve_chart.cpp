// SPDX-License-Identifier: Apache-2.0
#include "pictures/learning_curve_chart.h"

#include <QAreaSeries>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "pictures/run_charts.h"

namespace tav {

namespace {

// The mean as a line with points, and the band mean ± SD around it where the SD is defined.
void AddFigure(QChart& chart, const LearningCurve& c, const QString& name, const QColor& colour,
               bool qwk, double& low) {
    auto* line = new QLineSeries;
    line->setName(name + " (mean)");
    QPen pen(colour);
    pen.setWidthF(2.5);
    line->setPen(pen);
    auto* points = new QScatterSeries;
    points->setColor(colour);
    points->setMarkerSize(8);
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    for (const LearningCurvePoint& p : c.points) {
        const MeanSd& m = qwk ? p.qwk : p.accuracy;
        if (!m.mean) continue;
        line->append(p.percent, *m.mean);
        points->append(p.percent, *m.mean);
        const double sd = m.sd.value_or(0);
        upper->append(p.percent, *m.mean + sd);
        lower->append(p.percent, *m.mean - sd);
        low = std::min(low, *m.mean - sd);
    }
    auto* band = new QAreaSeries(upper, lower);
    // An area series owns neither of its bounds, and the chart owns only the series added.
    upper->setParent(&chart);
    lower->setParent(&chart);
    band->setName(name + " ± SD");
    QColor fill = colour;
    fill.setAlphaF(0.18);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    chart.addSeries(band);
    chart.addSeries(line);
    chart.addSeries(points);
    // The points are the line's: one legend entry is enough.
    for (QLegendMarker* marker : chart.legend()->markers(points)) marker->setVisible(false);
}

}  // namespace

std::unique_ptr<QChart> LearningCurveChart(const LearningCurve& c) {
    auto chart = NewChart("Learning curve: accuracy and QWK by share of the training essays");
    double low = 0;
    AddFigure(*chart, c, "Accuracy", QColor(69, 117, 180), false, low);
    AddFigure(*chart, c, "QWK", QColor(244, 109, 67), true, low);
    auto* x = new QValueAxis;
    x->setRange(0, 100);
    x->setTickCount(11);
    x->setLabelFormat("%d%%");
    x->setTitleText("Share of the training essays a fold's model learned from");
    QValueAxis* y =
        ValueAxis(low < 0 ? std::floor(low * 10) / 10 : 0, 1, "Mean over the folds", "%.1f");
    AddXyAxes(*chart, x, y);
    return chart;
}

}  // namespace tav
