// SPDX-License-Identifier: Apache-2.0
#include "pictures/chart_pictures.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFontInfo>
#include <QLegend>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QXYSeries>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ui/atomic_file.h"

namespace tav {

namespace {

// The chart takes its size and lays itself out from events that a view gets once it is shown
// and the loop has run; a view that is never put on the screen is shown for that.
void Settle(QChartView& view) {
    if (!view.isVisible()) {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
    }
    QCoreApplication::processEvents();
}

// The command line's standard error is for its own messages: Qt's notes about the offscreen
// platform (no runtime folder, no size hints) say nothing to its user. Errors still go out.
void QuietNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

// font-family="Sans Serif" becomes font-family="DejaVu Sans, sans-serif" (the family that Qt
// resolved the name to, and the generic family as the browser's own fallback).
QByteArray WithResolvableFamilies(const QByteArray& svg) {
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size() + 1024);
    qsizetype from = 0;
    for (auto it = family.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const QString asked = m.captured(1);
        QString resolved = QFontInfo(QFont(asked)).family();
        if (resolved.isEmpty()) resolved = asked;
        out += QStringLiteral("font-family=\"") + resolved + QStringLiteral(", sans-serif\"");
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

QFont Sized(QFont font, qreal points, bool bold = false) {
    font.setPointSizeF(points);
    if (bold) font.setBold(true);
    return font;
}

}  // namespace

void SetChartTextSize(QChart& chart, qreal points) {
    chart.setTitleFont(Sized(chart.titleFont(), points * 1.1, true));
    chart.legend()->setFont(Sized(chart.legend()->font(), points));
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsFont(Sized(axis->labelsFont(), points));
        axis->setTitleFont(Sized(axis->titleFont(), points, true));
        // Qt cuts a label that fills its category ("90–1..."): these labels are short and
        // fit beside each other.
        axis->setTruncateLabels(false);
        // A long title with a note in brackets keeps the note on a line of its own rather
        // than losing its end ("share of the observed gro...").
        const QString title = axis->titleText();
        if (title.size() > 40 && title.contains(QStringLiteral(" (")) && !title.contains('<')) {
            axis->setTitleText(title.toHtmlEscaped()
                                   .replace(QStringLiteral(" ("), QStringLiteral("<br>("))
                                   .replace(QStringLiteral("; "), QStringLiteral(";<br>")));
        }
    }
    for (QAbstractSeries* series : chart.series()) {
        if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            // Point labels were drawn larger than the axes' texts; they keep that proportion.
            const QFont labels = xy->pointLabelsFont();
            xy->setPointLabelsFont(Sized(labels, points * std::max(1.0, labels.pointSizeF() / 9)));
        }
    }
}

void SetChartSource(QChart& chart, const QString& source) {
    if (source.isEmpty()) return;
    // The title is rich text: the second line is smaller and not bold.
    chart.setTitle(chart.title().toHtmlEscaped() +
                   QStringLiteral("<br><span style=\"font-weight:normal\">") +
                   source.toHtmlEscaped() + QStringLiteral("</span>"));
}

OffscreenPictures::OffscreenPictures() {
    if (QCoreApplication::instance()) return;
    // Charts are widgets; the command line draws them without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietNotes);
    static int argc = 1;
    static char name[] = "tavolin-cli";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
}

OffscreenPictures::~OffscreenPictures() = default;

std::unique_ptr<QChartView> ChartViewAt(std::unique_ptr<QChart> chart, QSize size) {
    auto view = std::make_unique<QChartView>(chart.release());
    view->setRenderHint(QPainter::Antialiasing);
    view->resize(size);
    return view;
}

QImage ChartImage(QChartView& view) {
    Settle(view);
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view.render(&painter);
    return image;
}

QByteArray ChartSvg(QChartView& view, const QString& title) {
    Settle(view);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(view.size());
    svg.setViewBox(QRect(QPoint(0, 0), view.size()));
    svg.setTitle(title);
    svg.setDescription("Made by Tavolin");
    QPainter painter(&svg);
    view.render(&painter);
    painter.end();
    return WithResolvableFamilies(buffer.data());
}

bool SaveChartPicture(QChartView& view, const QString& path, const QString& title, QString& error) {
    QByteArray bytes;
    bool drawn = true;
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        bytes = ChartSvg(view, title);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        drawn = ChartImage(view).save(&buffer, "PNG");
    }
    int failure = 0;
    if (!drawn || !ReplaceFile(QFile::encodeName(path).toStdString(),
                               std::string_view(bytes.constData(), bytes.size()), &failure)) {
        error = failure != 0 ? QString::fromLocal8Bit(std::strerror(failure))
                             : QString("the picture could not be written");
        return false;
    }
    return true;
}

}  // namespace tav
