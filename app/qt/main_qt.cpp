// SPDX-License-Identifier: Apache-2.0
// Entry of the desktop program: start-up in the order the shell relies on (program folder,
// window, splash, library), the event loop, and the library's second, harmless shutdown.
#include <odelix.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "project/project_info.h"
#include "qt/app_window_qt.h"
#include "qt/library_dialogs_qt.h"
#include "qt/window_place_qt.h"
#include "qt/window_system_qt.h"
#include "text/version.h"
#include "training/scoring_options.h"
#include "ui/shell_state.h"

namespace {

// The command-line tail: the arguments after the program's name, as one text.
std::string CommandLineTail(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

// TAVOLIN_QUIT_AFTER_MS closes the main window after that many milliseconds and reports what
// it showed; the start-up check of the test scripts relies on it.
int QuitAfterMs() {
    const char* value = std::getenv("TAVOLIN_QUIT_AFTER_MS");
    return value ? std::atoi(value) : 0;
}

// --version and --help answer on standard output without opening a window (or needing a
// display); they are the only words the program takes as options.
bool AnswerInfoOption(int argc, char** argv) {
    if (argc != 2) return false;
    const std::string word = argv[1];
    if (word == "--version" || word == "-V") {
        std::printf("tavolin %s\n", tav::ProgramVersion());
        return true;
    }
    if (word == "--help" || word == "-h") {
        std::fputs(
            "Usage: tavolin [PROJECT.tvl | FILE]\n"
            "Opens the essay scorer's main window. A project file (a name containing .tvl) is\n"
            "opened as the project; any other file is loaded into the editor pane, as File >\n"
            "Open does.\n"
            "  -h, --help     show this help and exit\n"
            "  -V, --version  show the version and exit\n",
            stdout);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswerInfoOption(argc, argv)) return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(tav::kProgramName);
    QApplication::setQuitOnLastWindowClosed(false);  // the main window's destruction ends the loop
    // The library's own boxes show through Qt until just before the application goes; its
    // unload warnings, later still, fall back to standard error.
    const tav::LibraryDialogs libraryDialogs;

    // Known before the window opens a project named on the command line.
    tav::SetProgramFolder(tav::RunningProgramPath());
    tav::gScoringOptions = tav::ScoringOptions{};
    tav::gProject.wkeep = 0;

    tav::QtWindowSystem ws;
    tav::SetWindowSystem(&ws);
    // Known before the window is made: the window's place and the settings file are found
    // from it, and a project named on the command line is remembered there.
    tav::SetProgramFolder(tav::RunningProgramPath());
    int result = 0;
    {
        tav::MainWindow window(ws, CommandLineTail(argc, argv));
        if (!tav::RestoreWindowPlace(window)) window.resize(900, 640);
        window.show();
        tav::KeepOnScreenOnceFramed(window);
        window.ShowSplash();
        SQL_Init();

        if (const int ms = QuitAfterMs(); ms > 0) {
            QTimer::singleShot(ms, &window, [&window] {
                std::printf("tavolin: title \"%s\"\n", window.windowTitle().toUtf8().constData());
                std::fflush(stdout);
                window.close();
            });
        }
        result = QApplication::exec();
        tav::SaveWindowPlace(window);
    }
    const int32_t shutdown = SQL_Shutdown();
    if (QuitAfterMs() > 0) std::printf("tavolin: second shutdown returned %d\n", shutdown);
    tav::SetWindowSystem(nullptr);
    return result;
}
