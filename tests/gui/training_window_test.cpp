// SPDX-License-Identifier: Apache-2.0
// Train > Words in the real main window on a three-group project that tavolin-cli made: the
// progress window names its group and keeps answering while a large batch is stored, Cancel
// ends one group and the run goes on with the next, Stop all ends the whole run, and the status
// line counts what was trained. Top Words shows a French word as it is written.
#include <gtest/gtest.h>
#include <odelix.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "qt/app_window_qt.h"
#include "qt/modal_run_qt.h"
#include "qt/pane_qt.h"
#include "qt/progress_window_qt.h"
#include "qt/window_system_qt.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"
#include "ui/shell_state.h"

using namespace tav;
using clitest::RunCli;
namespace fs = std::filesystem;

namespace {

// Answers every message box with OK (keeping its text) and, on every turn of the event loop,
// lets a test act on the visible progress window.
class Watcher {
  public:
    Watcher() {
        SetDefaultModalAnswer([this](QDialog& shown) {
            auto* box = qobject_cast<QMessageBox*>(&shown);
            if (!box) {
                ADD_FAILURE() << "an unexpected dialog: " << shown.windowTitle().toStdString();
                shown.reject();
                return;
            }
            boxes.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        });
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    ~Watcher() { SetDefaultModalAnswer(nullptr); }
    std::vector<std::string> boxes;
    std::function<void(ProgressWindow*)> onProgress;

  private:
    void Tick() {
        // Not while a box is up: it is answered from within its own loop.
        if (!onProgress || qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* p = qobject_cast<ProgressWindow*>(w);
            if (p && p->isVisible()) onProgress(p);
        }
    }
    QTimer timer_;
};

std::string Status(ProgressWindow* p) {
    return p->findChild<QLabel*>("id301")->text().toStdString();
}

void Press(ProgressWindow* p, const char* id) {
    auto* button = p->findChild<QPushButton*>(id);
    if (button->isEnabled()) button->click();
}

class TrainingWindow : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        static int serial = 0;
        name_ = "guitrain" + std::to_string(++serial);
        SetWindowSystem(&ws_);
        MenuReady = false;
        watcher_ = std::make_unique<Watcher>();
    }
    void TearDown() override {
        window_.reset();
        watcher_.reset();
        SQL_CloseDatabase(1);
        SetWindowSystem(nullptr);
        IsolatedTest::TearDown();
    }

    std::string Folder(int g) { return dir_ + "train/" + std::to_string(g) + "/"; }

    // Three groups of `essays` essays; each essay holds `words` words, distinct across the
    // whole project when `distinct` is set (a batch of many new tokens), else a few shared ones
    // (group 1's in French).
    void MakeProject(int essays, int words, bool distinct) {
        std::mt19937 random(7);
        for (int g = 1; g <= 3; ++g) {
            fs::create_directories(Folder(g));
            for (int e = 1; e <= essays; ++e) {
                std::string text;
                for (int w = 0; w < words; ++w) {
                    text += distinct ? "token" + std::to_string(random()) + " "
                            : g == 1 ? std::string("\xC3\xA9l\xC3\xA8ve jardin ")
                            : g == 2 ? std::string("engine wheel ")
                                     : std::string("river stone ");
                }
                char name[32];
                std::snprintf(name, sizeof name, "essay%03d.txt", e);
                testsupport::WriteFile(Folder(g) + name, text);
            }
        }
        tvl_ = dir_ + name_ + ".tvl";
        const auto made = RunCli(
            {"new", tvl_, "--groups", "3", "--train", Folder(1) + "," + Folder(2) + "," + Folder(3),
             "--trial", Folder(1) + "," + Folder(2) + "," + Folder(3), "--text", "bytes"});
        ASSERT_EQ(made.status, 0) << made.err;
        window_ = std::make_unique<MainWindow>(ws_, tvl_);
        window_->show();
        ASSERT_EQ(watcher_->boxes, std::vector<std::string>{"Project " + name_ + " loaded"});
        watcher_->boxes.clear();
    }

    // Trained essays per group, from calib.
    std::vector<int> Trained() {
        std::vector<int> counts;
        for (int g = 1; g <= 3; ++g) {
            SQL_Statement(1, 1, 3, "select count(*) from calib where gr=" + std::to_string(g));
            SQL_FetchResult(1, 1, 0);
            counts.push_back(static_cast<int>(SQL_ResultColumnUInt(1, 1, 1)));
        }
        return counts;
    }

    std::string Log() { return testsupport::ReadFile(dir_ + name_ + ".log"); }

    QtWindowSystem ws_;
    std::unique_ptr<Watcher> watcher_;
    std::unique_ptr<MainWindow> window_;
    std::string name_, tvl_;
};

TEST_F(TrainingWindow, CancelEndsItsGroupAndTheRunGoesOn) {
    MakeProject(6, 40, false);
    std::vector<std::string> captions;
    watcher_->onProgress = [&captions](ProgressWindow* p) {
        if (captions.empty() || captions.back() != p->windowTitle().toStdString())
            captions.push_back(p->windowTitle().toStdString());
        if (p->windowTitle().startsWith("Reading files - group 1 of 3") &&
            Status(p).rfind("Working on file 3 of", 0) == 0) {
            Press(p, "id2");
        }
    };
    window_->Command(30);
    EXPECT_NE(
        std::find(captions.begin(), captions.end(), "Reading files - group 2 of 3 - " + Folder(2)),
        captions.end());
    const std::vector<int> trained = Trained();
    EXPECT_LT(trained[0], 6);
    EXPECT_EQ(trained[1], 6);
    EXPECT_EQ(trained[2], 6);
    const std::string stopped = "Training group 1 words stopped after" + std::string(" ") +
                                std::to_string(trained[0]) + " of 6 files";
    EXPECT_NE(ws_.PaneText().find("\r\n" + stopped + "\r\n"), std::string::npos) << ws_.PaneText();
    EXPECT_EQ(ws_.PaneText().find("Training group 1 words" + std::string(" ") +
                                  std::to_string(trained[0]) + " files completed"),
              std::string::npos);
    EXPECT_NE(ws_.PaneText().find("Training group 3 words 6 files completed"), std::string::npos);
    EXPECT_NE(Log().find(" " + stopped + "\r\n"), std::string::npos) << Log();
    EXPECT_EQ(watcher_->boxes, std::vector<std::string>{stopped});
    // The status line counts the essays each group has trained.
    EXPECT_EQ(window_->StatusLine()->text().toStdString(),
              "Project " + name_ + " - SQLite - trained essays: group 1: " +
                  std::to_string(trained[0]) + ", group 2: 6, group 3: 6");
}

TEST_F(TrainingWindow, StopAllTrainsNothingFurther) {
    MakeProject(6, 40, false);
    watcher_->onProgress = [](ProgressWindow* p) {
        if (p->windowTitle().startsWith("Reading files - group 1 of 3") &&
            Status(p).rfind("Working on file 3 of", 0) == 0) {
            Press(p, "id303");
        }
    };
    window_->Command(30);
    const std::vector<int> trained = Trained();
    EXPECT_LT(trained[0], 6);
    EXPECT_EQ(trained[1], 0);
    EXPECT_EQ(trained[2], 0);
    EXPECT_NE(ws_.PaneText().find("Training group 1 words stopped after"), std::string::npos);
    EXPECT_NE(ws_.PaneText().find("Training words stopped before group 2 of 3\r\n"),
              std::string::npos)
        << ws_.PaneText();
    EXPECT_TRUE(watcher_->boxes.empty());  // the user asked for it: nothing to answer
    EXPECT_NE(window_->StatusLine()->text().toStdString().find("group 2: 0, group 3: 0"),
              std::string::npos);
}

// A batch of many new tokens takes a while to store; the progress window keeps being served
// meanwhile. The longest wait of the event loop depends on the machine and its load, so it is
// printed for the eye, not held to a bound here.
TEST_F(TrainingWindow, TheProgressWindowKeepsAnsweringWhileABatchIsStored) {
    MakeProject(40, 1500, true);
    QElapsedTimer clock;
    qint64 last = -1, longest = 0;
    const ProgressWindow* seen = nullptr;
    std::string where;
    watcher_->onProgress = [&](ProgressWindow* p) {
        // Measured while one window stays up; between two windows the run closes a group.
        const qint64 now = clock.elapsed();
        if (p == seen && now - last > longest) {
            longest = now - last;
            where = p->windowTitle().toStdString() + " | " + Status(p);
        }
        seen = p;
        last = now;
    };
    clock.start();
    window_->Command(30);
    EXPECT_EQ(Trained(), (std::vector<int>{40, 40, 40}));
    EXPECT_NE(seen, nullptr);
    std::printf("longest wait of the event loop during training: %lld ms in %lld ms, at %s\n",
                static_cast<long long>(longest), static_cast<long long>(clock.elapsed()),
                where.c_str());
}

// A word of a French essay shows as it is written in Top Words, in a column as wide as any other.
TEST_F(TrainingWindow, TopWordsShowsAFrenchWordAsItIsWritten) {
    MakeProject(3, 20, false);
    window_->Command(30);
    ws_.PaneSetText("");
    window_->Command(70);
    const QString pane = window_->EditorPane().toPlainText();
    const QStringList lines = pane.split('\n');
    const auto row = [&lines](const QString& token) {
        for (const QString& line : lines) {
            if (line.mid(5).startsWith(token + " ")) return line;
        }
        return QString();
    };
    const QString french = row(QString::fromUtf8("\xC3\xA9l\xC3\xA8ve"));
    const QString english = row("engine");
    ASSERT_FALSE(french.isEmpty()) << pane.toStdString();
    ASSERT_FALSE(english.isEmpty()) << pane.toStdString();
    EXPECT_FALSE(pane.contains("CHR$"));
    EXPECT_EQ(french.size(), english.size());  // the columns line up
}

}  // namespace
