// SPDX-License-Identifier: Apache-2.0
#include "pictures/reliability_chart.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

namespace tav {

namespace {

QValueAxis* UnitAxis(const QString& title) {
    auto* axis = new QValueAxis;
    axis->setRange(0, 1);
    axis->setTickCount(6);
    axis->setLabelFormat("%.1f");
    axis->setTitleText(title);
    return axis;
}

}  // namespace

std::unique_ptr<QChart> ReliabilityChart(const CalibrationFigures& c) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle("Reliability of the top probability");
    QFont font = chart->titleFont();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);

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
        if (!b.confidence || !b.accuracy) continue;
        line->append(*b.confidence, *b.accuracy);
        points->append(*b.confidence, *b.accuracy);
    }
    chart->addSeries(diagonal);
    chart->addSeries(line);
    chart->addSeries(points);
    QValueAxis* x = UnitAxis("Mean top probability in the bin");
    QValueAxis* y = UnitAxis("Share of its essays predicted right");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    return chart;
}

}  // namespace tav
