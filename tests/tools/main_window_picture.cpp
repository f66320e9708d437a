// SPDX-License-Identifier: Apache-2.0
// Draws the desktop program's main window as a user sees it after scoring a project's trial
// essays (Score > Trial, the options as offered) into a PNG file, at 1024x768 on whatever Qt
// platform is set: the metainfo's screenshot of the pane report comes from the window itself.
//
// Usage: main_window_picture PROJECT.tvl OUT.png
#include <odelix.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <set>

#include "qt/app_window_qt.h"
#include "qt/window_system_qt.h"
#include "ui/window_system.h"

namespace {

constexpr int kScoreTrial = 60;
constexpr char kOptionsOk[] = "id230";

// Answers each modal window once, as a user taking what it offers: a message box with its
// default button, the scoring options with OK. The answer runs from a timer of its own, since
// it may open the next modal window, which this timer must then see.
void AnswerModalWindows(QTimer& timer) {
    static std::set<QWidget*> answered;
    QObject::connect(&timer, &QTimer::timeout, [] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || answered.count(w)) return;
        answered.insert(w);
        QPointer<QWidget> target(w);
        QTimer::singleShot(0, w, [target] {
            if (!target) return;
            if (auto* box = qobject_cast<QMessageBox*>(target.data())) {
                QAbstractButton* button = box->defaultButton();
                if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
                if (button) button->click();
            } else if (auto* ok = target->findChild<QAbstractButton*>(kOptionsOk)) {
                ok->click();
            }
        });
    });
    timer.start(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: main_window_picture PROJECT.tvl OUT.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    QTimer answers;
    AnswerModalWindows(answers);
    tav::QtWindowSystem ws;
    tav::SetWindowSystem(&ws);
    int status = 0;
    {
        tav::MainWindow window(ws, argv[1]);
        window.resize(1024, 768);
        window.show();
        QApplication::processEvents();
        window.Command(kScoreTrial);
        QApplication::processEvents();
        if (!window.grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::fprintf(stderr, "main_window_picture: cannot write %s\n", argv[2]);
            status = 1;
        }
    }
    SQL_Shutdown();
    tav::SetWindowSystem(nullptr);
    return status;
}
