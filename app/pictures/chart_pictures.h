// SPDX-License-Identifier: Apache-2.0
// Charts as pictures: a chart laid out in a view of a given size, rendered to a PNG image or an
// SVG document (QSvgGenerator), written to a file chosen by its extension. The command line has
// no display: OffscreenPictures gives it an application on Qt's offscreen platform.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class QApplication;
class QChart;
class QChartView;

namespace tav {

inline constexpr QSize kPictureSize{880, 560};

// The application charts need, made on the offscreen platform when the process has none.
class OffscreenPictures {
  public:
    OffscreenPictures();
    ~OffscreenPictures();
    OffscreenPictures(const OffscreenPictures&) = delete;
    OffscreenPictures& operator=(const OffscreenPictures&) = delete;

  private:
    std::unique_ptr<QApplication> app_;
};

// Every text of the chart (title, legend, axes, point labels) at `points`, the title a little
// larger: a picture shown smaller than it was drawn stays readable.
void SetChartTextSize(QChart& chart, qreal points);

// A second title line naming what the chart shows (the project and the run), so that a chart
// cut out of a report or saved on its own still says where it comes from.
void SetChartSource(QChart& chart, const QString& source);

// A view that owns `chart` and is laid out at `size` without being shown.
std::unique_ptr<QChartView> ChartViewAt(std::unique_ptr<QChart> chart, QSize size);

// The view's chart as it shows, at the view's size.
QImage ChartImage(QChartView& view);
// The same as an SVG document (texts stay text). Each font family is given as the family Qt
// measured the texts with, then the generic sans-serif: Qt's own names for its defaults
// ("Sans Serif") mean nothing to a browser, which would fall back to a serif face.
QByteArray ChartSvg(QChartView& view, const QString& title);

// Writes the picture: SVG for a name ending in ".svg" (any case), PNG otherwise. False with
// the reason when the file cannot be written; an existing file is replaced whole or not at all.
bool SaveChartPicture(QChartView& view, const QString& path, const QString& title, QString& error);

}  // namespace tav
