// SPDX-License-Identifier: Apache-2.0
#include "pictures/run_charts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "pictures/chart_figures.h"

namespace tav {

// Builds the charts of a scoring run and of a cross-validation. RunCharts works on a copy of the
// run in which ties no longer count as predictions, and takes the heat map, the probability bins
// and the per-group figures from that copy. CrossValidationCharts puts the chart of the folds
// before the same three charts for the pooled folds. The helpers hand out bare pointers to axes
// and bar sets, which the chart owns once they are added to it. A series has to be in the chart
// before an axis is attached to it.
std::unique_ptr<QChart> NewChart(const QString& title) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// A bar chart's value axis from `low` up to at least `high`.
QValueAxis* ValueAxis(double low, double high, const QString& title, const QString& format) {
    auto* axis = new QValueAxis;
    axis->setRange(low, high);
    // Figures between 0 and 1 read best in steps of .2.
    if (low == 0 && high == 1) axis->setTickCount(6);
    axis->setLabelFormat(format);
    axis->setTitleText(title);
    return axis;
}

void AddXyAxes(QChart& chart, QValueAxis* x, QValueAxis* y) {
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    // Reaches just the series already in the chart, so call this after the last addSeries; one
    // added later would have to attach both axes itself.
    for (QAbstractSeries* s : chart.series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

namespace {

const QColor kRight(26, 152, 80);
const QColor kWrong(215, 48, 39);
const QColor kCellFull(33, 102, 172);

QString Percent(double fraction, int decimals = 0) {
    // Takes a fraction, not a percentage: 0.8123 with one decimal gives "81.2%".
    return QString::number(100 * fraction, 'f', decimals) + "%";
}

// An axis whose labels are the group numbers 1..n, each at the centre of its cell.
QCategoryAxis* GroupAxis(int32_t groups, const QString& title) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int32_t g = 1; g <= groups; ++g) axis->append(QString::number(g), g);
    // Half a unit of room at either end gives each group a cell one unit wide around its number:
    // three groups span 0.5 to 3.5.
    axis->setRange(0.5, groups + 0.5);
    axis->setGridLineVisible(false);
    axis->setTitleText(title);
    return axis;
}

QColor CellColour(double share) {
    const double s = std::clamp(share, 0.0, 1.0);
    // Blends each channel from white (share 0) to kCellFull (share 1). At share 0.5, red is 1 +
    // 0.5 * (33/255 - 1), about 0.56.
    return QColor::fromRgbF(1 + s * (kCellFull.redF() - 1), 1 + s * (kCellFull.greenF() - 1),
                            1 + s * (kCellFull.blueF() - 1));
}

QBarSet* Bars(const QString& name, const QColor& colour, const std::vector<double>& values) {
    auto* set = new QBarSet(name);
    set->setColor(colour);
    set->setBorderColor(colour.darker(120));
    for (double v : values) set->append(v);
    return set;
}

// Bars on the categories of `labels`, with the value axis on the left.
void AddBars(QChart& chart, std::vector<QBarSet*> sets, const QStringList& labels,
             const QString& categoryTitle, QValueAxis* values) {
    auto* series = new QBarSeries;
    // Bars go to categories by position, so each set needs its values in the order of `labels`,
    // one for each.
    for (QBarSet* set : sets) series->append(set);
    chart.addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setTitleText(categoryTitle);
    chart.addAxis(categories, Qt::AlignBottom);
    chart.addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
}

}  // namespace

namespace {

// A share in whole percent that never reads as none or all when it is not.
QString ShareText(int64_t count, double share) {
    // Rounding alone would mislead at both ends: 1 essay of 400 is 0.25% and rounds to "0%", so it
    // reads "<1%"; 399 of 400 rounds to "100%" and reads ">99%". A count of zero stays "0%", and a
    // full share stays "100%".
    const QString whole = Percent(share);
    if (count > 0 && whole == "0%") return "<1%";
    if (share < 1 && whole == "100%") return ">99%";
    return whole;
}

}  // namespace

QString HeatCellName(int32_t observed, int32_t predicted, int64_t count, double share) {
    return QString("observed %1, predicted %2: %3 (%4)")
        .arg(observed)
        .arg(predicted)
        .arg(count)
        .arg(ShareText(count, share));
}

std::unique_ptr<QChart> ConfusionChart(const ConfusionCounts& table) {
    auto chart = NewChart("Observed × predicted groups");
    chart->legend()->hide();
    const int32_t n = table.groups;
    QCategoryAxis* predicted = GroupAxis(n,
                                         "Predicted group (shading: share of the observed "
                                         "group; framed: predicted right)");
    QCategoryAxis* observed = GroupAxis(n, "Observed group");
    observed->setReverse(true);  // group 1 on top, as the report's table has it
    // Both axes join the chart ahead of the series here, because the loop attaches each cell and
    // label as it adds them.
    chart->addAxis(predicted, Qt::AlignBottom);
    chart->addAxis(observed, Qt::AlignLeft);

    std::vector<HeatCell> cells = HeatCells(table);
    // The diagonal last, so that its frames lie over the neighbours' borders.
    std::stable_partition(cells.begin(), cells.end(),
                          [](const HeatCell& c) { return c.observed != c.predicted; });
    for (const HeatCell& c : cells) {
        const double x = c.predicted, y = c.observed;
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        // The cell is the area between two level lines, one unit apart. Observed 2, predicted 3
        // covers 2.5 to 3.5 across and 1.5 to 2.5 on the observed axis.
        upper->append(x - 0.5, y + 0.5);
        upper->append(x + 0.5, y + 0.5);
        lower->append(x - 0.5, y - 0.5);
        lower->append(x + 0.5, y - 0.5);
        auto* cell = new QAreaSeries(upper, lower);
        cell->setName(HeatCellName(c.observed, c.predicted, c.count, c.rowShare));
        cell->setBrush(CellColour(c.rowShare));
        const bool right = c.observed == c.predicted;
        cell->setPen(right ? QPen(Qt::black, 4) : QPen(QColor(190, 190, 190), 1));
        chart->addSeries(cell);
        // An area series owns neither of its bounds, and the chart owns only the series added.
        upper->setParent(chart.get());
        lower->setParent(chart.get());
        cell->attachAxis(predicted);
        cell->attachAxis(observed);

        // The count and share, as the label of one point a little below the cell's centre
        // (a point's label sits just above the point).
        auto* label = new QLineSeries;
        // The label is a series of its own and carries the cell's name, so whichever of the two is
        // picked out gives the same description.
        label->setName(cell->name());
        // The observed axis is reversed, so adding to y moves the point down the picture.
        label->append(x, y + 0.12);
        label->setPen(Qt::NoPen);
        // The format holds no point placeholders, so its text is shown as it stands rather than
        // the point's coordinates.
        label->setPointLabelsFormat(
            QString("%1 (%2)").arg(c.count).arg(ShareText(c.count, c.rowShare)));
        label->setPointLabelsVisible(true);
        label->setPointLabelsClipping(false);
        // Black text would be hard to read on the darker shades, so the label turns white above a
        // share of 0.55.
        label->setPointLabelsColor(c.rowShare > 0.55 ? Qt::white : Qt::black);
        QFont font = label->pointLabelsFont();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * (n <= 3 ? 1.5 : 1.2));
        label->setPointLabelsFont(font);
        chart->addSeries(label);
        label->attachAxis(predicted);
        label->attachAxis(observed);
    }
    return chart;
}

std::unique_ptr<QChart> ConfidenceChart(const ScoringRunRecord& run) {
    auto chart = NewChart("Probability of the predicted group: right and wrong predictions");
    const ConfidenceBins bins = BinWinningProbabilities(run);
    std::vector<double> right, wrong;
    QStringList labels;
    // Starts at 1 so that a run with no predictions still gets an axis with some height, not one
    // from 0 to 0.
    int64_t most = 1;
    for (int b = 0; b < kProbabilityBins; ++b) {
        right.push_back(static_cast<double>(bins.right[b]));
        wrong.push_back(static_cast<double>(bins.wrong[b]));
        most = std::max({most, bins.right[b], bins.wrong[b]});
        labels << QString("%1–%2").arg(b * 10).arg((b + 1) * 10);
    }
    QValueAxis* essays = ValueAxis(0, static_cast<double>(most), "Essays", "%d");
    // Widens the range to round numbers, so the axis may end above the tallest bar.
    essays->applyNiceNumbers();
    AddBars(*chart,
            {Bars("Right predictions", kRight, right), Bars("Wrong predictions", kWrong, wrong)},
            labels, "Probability of the predicted group (%)", essays);
    return chart;
}

std::unique_ptr<QChart> GroupFiguresChart(const AgreementFigures& figures) {
    auto chart = NewChart("Precision, recall and F1 per group");
    std::vector<double> precision, recall, f1;
    QStringList labels;
    // A figure the table cannot define is drawn as 0; the report's table says "undefined".
    for (const GroupFigures& g : figures.perGroup) {
        precision.push_back(g.precision.value_or(0));
        recall.push_back(g.recall.value_or(0));
        f1.push_back(g.f1.value_or(0));
        labels << QString("Group %1").arg(g.group);
    }
    AddBars(*chart,
            {Bars("Precision", QColor(69, 117, 180), precision),
             Bars("Recall", QColor(254, 174, 97), recall), Bars("F1", QColor(116, 173, 209), f1)},
            labels, "Observed group", ValueAxis(0, 1, "", "%.1f"));
    return chart;
}

std::unique_ptr<QChart> FoldChart(const CrossValidationResult& result) {
    auto chart = NewChart("Accuracy and QWK per fold, with the mean ± SD");
    std::vector<double> accuracy, qwk;
    QStringList labels;
    // Starting from 0 keeps the axis at 0 unless some fold's QWK is negative; accuracy is a share
    // and can't go below 0.
    double low = 0;
    for (const FoldResult& f : result.perFold) {
        accuracy.push_back(f.figures.accuracy.value_or(0));
        qwk.push_back(f.figures.qwk.value_or(0));
        low = std::min(low, qwk.back());
        labels << QString::number(f.fold);
    }
    const QColor accuracyColour(69, 117, 180), qwkColour(244, 109, 67);
    // Rounds a negative low down to the next tenth so the bar fits: -0.13 gives floor(-1.3) / 10 =
    // -0.2.
    QValueAxis* values = ValueAxis(low < 0 ? std::floor(low * 10) / 10 : 0, 1, "", "%.1f");
    // The range from 0 to 1 already has its ticks from ValueAxis; one that starts below 0 gets
    // round steps here.
    if (low < 0) values->applyNiceNumbers();
    AddBars(*chart, {Bars("Accuracy", accuracyColour, accuracy), Bars("QWK", qwkColour, qwk)},
            labels, "Fold", values);
    // AddBars makes the category axis itself, so it is fetched back from the chart, which works
    // only after that call.
    QAbstractAxis* folds = chart->axes(Qt::Horizontal).front();

    // Each mean as a line across the folds, its spread (mean ± SD) as a band behind it.
    const double left = -0.5, right = static_cast<double>(result.perFold.size()) - 0.5;
    const auto meanLine = [&](const MeanSd& m, const QString& what, const QColor& colour,
                              bool asPercent) {
        if (!m.mean) return;
        const double mean = *m.mean, sd = m.sd.value_or(0);
        // Without an SD there is no band, and the legend entry gives the mean alone.
        if (m.sd) {
            auto* upper = new QLineSeries;
            auto* lower = new QLineSeries;
            upper->append(left, mean + sd);
            upper->append(right, mean + sd);
            lower->append(left, mean - sd);
            lower->append(right, mean - sd);
            auto* band = new QAreaSeries(upper, lower);
            QColor fill = colour;
            fill.setAlphaF(0.18);
            band->setBrush(fill);
            band->setPen(Qt::NoPen);
            band->setName(QString("%1 ± SD").arg(what));
            // The band is added before its line, so the line is drawn over it. Its legend marker
            // exists only once the chart holds the series, so hiding it has to wait until then.
            chart->addSeries(band);
            upper->setParent(chart.get());  // as the heat map's cells' bounds
            lower->setParent(chart.get());
            band->attachAxis(folds);
            band->attachAxis(values);
            // The line's legend entry names the spread already.
            for (QLegendMarker* marker : chart->legend()->markers(band)) marker->setVisible(false);
        }
        auto* line = new QLineSeries;
        line->append(left, mean);
        line->append(right, mean);
        line->setPen(QPen(colour.darker(130), 2, Qt::DashLine));
        // An accuracy of 0.8123 is shown as "81.2%", a QWK of the same size as "0.8123".
        const QString shown = asPercent ? Percent(mean, 1) : QString::number(mean, 'f', 4);
        const QString spread =
            m.sd ? " ± " + (asPercent ? Percent(sd, 1) : QString::number(sd, 'f', 4)) : "";
        line->setName(QString("%1 %2%3").arg(what, shown, spread));
        chart->addSeries(line);
        line->attachAxis(folds);
        line->attachAxis(values);
    };
    meanLine(result.accuracy, "Mean accuracy", accuracyColour, true);
    meanLine(result.qwk, "Mean QWK", qwkColour, false);
    return chart;
}

std::vector<NamedChart> RunCharts(const ScoringRunRecord& scored) {
    // An essay whose groups tie was decided for no group: it counts as without a prediction,
    // in no cell of the heat map and in no bin, and the heat map says how many there were.
    ScoringRunRecord run = scored;
    int64_t undecided = 0;
    for (ScoredEssay& e : run.essays) {
        // A predicted group of 0 means no prediction. Essays that came in that way are passed
        // over, so the title counts just the ties cleared here.
        if (e.predicted != 0 && Undecided(e)) {
            e.predicted = 0;
            ++undecided;
        }
    }
    // The table has to be taken after the loop, or tied essays would still be counted in the heat
    // map and the per-group figures.
    const ConfusionCounts table = run.Table();
    std::vector<NamedChart> charts;
    auto heat = ConfusionChart(table);
    if (undecided > 0) {
        heat->setTitle(
            heat->title() +
            QStringLiteral(" (%1 undecided: every group equally likely)").arg(undecided));
    }
    charts.push_back({"Observed × predicted", "confusion", std::move(heat)});
    charts.push_back({"Probabilities", "probabilities", ConfidenceChart(run)});
    charts.push_back({"Per group", "groups", GroupFiguresChart(ComputeAgreement(table))});
    return charts;
}

std::vector<NamedChart> CrossValidationCharts(const CrossValidationResult& result) {
    std::vector<NamedChart> charts;
    charts.push_back({"Folds", "folds", FoldChart(result)});
    // The folds' essays are pooled into one run, so these charts count essays over all folds
    // instead of averaging the folds' own figures.
    for (NamedChart& c : RunCharts(PooledFolds(result))) charts.push_back(std::move(c));
    return charts;
}

}  // namespace tav
