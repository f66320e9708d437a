// SPDX-License-Identifier: Apache-2.0
// What the tests of the real main window's scoring and evaluation commands share: a script that
// answers their modal windows in order and records the progress windows, and a fixture that
// opens a small project (the command line's corpus, three essays filed in the wrong group,
// trained for words by tavolin-cli) in the main window.
#pragma once

#include <gtest/gtest.h>
#include <odelix.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "qt/app_window_qt.h"
#include "qt/modal_run_qt.h"
#include "qt/progress_window_qt.h"
#include "qt/scoring_options_dialog_qt.h"
#include "qt/window_system_qt.h"
#include "support/isolated_test.h"
#include "support/odbc_env.h"
#include "training/scoring_options.h"
#include "ui/shell_state.h"

namespace guitest {

using namespace tav;

inline const std::string kGuiFixtures = TEST_FIXTURES_DIR "/";

// Answers the program's modal windows in order: each step names the window it expects by its
// title (a message box by its text) and acts on it. A window that no step expects is recorded
// and closed, so that a wrong turn fails the test instead of hanging it. Visible progress
// windows are recorded (caption and status) on every turn of the event loop.
class ModalScript {
  public:
    using Act = std::function<void(QWidget*)>;
    ModalScript() {
        SetDefaultModalAnswer([this](QDialog& shown) { Answer(shown); });
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    ~ModalScript() { SetDefaultModalAnswer(nullptr); }
    void Then(const QString& name, Act act) { steps_.push_back({name, std::move(act)}); }
    bool Done() const { return steps_.empty(); }
    std::vector<QString> unexpected;
    std::vector<QString> progress;  // "caption | status", one per change
    std::function<void(ProgressWindow*)> onProgress;

  private:
    void Answer(QDialog& shown) {
        auto* box = qobject_cast<QMessageBox*>(&shown);
        const QString name = box ? box->text() : shown.windowTitle();
        if (steps_.empty() || name != steps_.front().name) {
            unexpected.push_back(name);
            shown.reject();
            return;
        }
        Act act = std::move(steps_.front().act);
        steps_.pop_front();
        act(&shown);
    }
    void Tick() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* p = qobject_cast<ProgressWindow*>(w);
            if (!p || !p->isVisible()) continue;
            const QString seen = p->windowTitle() + " | " + p->findChild<QLabel*>("id301")->text();
            if (progress.empty() || progress.back() != seen) progress.push_back(seen);
            if (onProgress) onProgress(p);
        }
    }
    struct Step {
        QString name;
        Act act;
    };
    std::deque<Step> steps_;
    QTimer timer_;
};

inline void ClickId(QWidget* w, int id) {
    auto* button = w->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
}

inline void PressOk(QWidget* w) {
    qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
}

class ScoringWindow : public testsupport::IsolatedTest<> {
  protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        static int serial = 0;
        name_ = "guiscore" + std::to_string(++serial);
        project_ = MakeProject(name_, {});
        gScoringOptions = ScoringOptions{};
        gRememberedStopWords = 0;

        SetWindowSystem(&ws_);
        MenuReady = false;
        script_ = std::make_unique<ModalScript>();
        script_->Then(QString::fromStdString("Project " + name_ + " loaded"), PressOk);
        window_ = std::make_unique<MainWindow>(ws_, project_);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(script_->Done());
    }
    void TearDown() override {
        EXPECT_TRUE(script_->Done());
        EXPECT_TRUE(script_->unexpected.empty()) << script_->unexpected.front().toStdString();
        window_.reset();
        script_.reset();
        SQL_CloseDatabase(1);
        SetWindowSystem(nullptr);
        IsolatedTest::TearDown();
    }

    // A project of the command line's corpus plus three essays filed in the wrong group,
    // trained for words; `leftOut` names training essays that stay out of it.
    std::string MakeProject(const std::string& name, const std::vector<std::string>& leftOut) {
        const std::string c = dir_ + name + "/";
        for (const char* part : {"train", "trial", "new"}) {
            std::filesystem::create_directories(c + part);
            std::filesystem::copy(kGuiFixtures + "cli/" + part, c + part,
                                  std::filesystem::copy_options::recursive);
        }
        std::filesystem::copy(kGuiFixtures + "gui/train", c + "train",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        for (const std::string& essay : leftOut) std::filesystem::remove(c + "train/" + essay);
        const std::string tvl = c + name + ".tvl";
        const auto made = clitest::RunCli(
            {"new", tvl, "--groups", "2", "--train", c + "train/1-garden," + c + "train/2-computer",
             "--trial", c + "trial/1-garden," + c + "trial/2-computer", "--new", c + "new",
             "--text", "bytes"});
        EXPECT_EQ(made.status, 0) << made.err;
        const auto trained = clitest::RunCli({"train", tvl, "words"});
        EXPECT_EQ(trained.status, 0) << trained.err;
        return tvl;
    }

    std::string Pane() { return ws_.PaneText(); }

    QtWindowSystem ws_;
    std::unique_ptr<ModalScript> script_;
    std::unique_ptr<MainWindow> window_;
    std::string name_, project_;
};

}  // namespace guitest
