// SPDX-License-Identifier: Apache-2.0
#include "pictures/chart_pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>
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

}  // namespace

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
    return buffer.data();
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
