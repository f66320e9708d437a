// SPDX-License-Identifier: Apache-2.0
// Draws the desktop program's chart window for a scoring log into a PNG file, on whatever Qt
// platform is set (scripts/pictures.sh uses the offscreen one): the README's picture of the
// window comes from the window's own code, not from a drawing.
//
// Usage: chart_window_picture LOG.csv OUT.png [TAB]
#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qt/chart_window_qt.h"
#include "scoring/scoring_log_reader.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: chart_window_picture LOG.csv OUT.png [TAB]\n");
        return 2;
    }
    QApplication app(argc, argv);
    tav::ScoringRunRecord run;
    std::string error;
    if (!tav::ReadScoringLog(argv[1], run, error)) {
        std::fprintf(stderr, "chart_window_picture: %s\n", error.c_str());
        return 1;
    }
    tav::ChartWindow window(nullptr);
    const std::string name = QFile::decodeName(argv[1]).section('/', -1).toStdString();
    window.ShowRun(run, "scoring log " + name);
    window.Tabs()->setCurrentIndex(argc > 3 ? std::atoi(argv[3]) : 0);
    window.resize(860, 620);
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "chart_window_picture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
