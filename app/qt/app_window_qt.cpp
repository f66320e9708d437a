// SPDX-License-Identifier: Apache-2.0
#include "qt/app_window_qt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSessionManager>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include "commands/commands.h"
#include "commands/pane_files.h"
#include "commands/project_status.h"
#include "commands/recent_menu.h"
#include "commands/trained_state.h"
#include "commands/window_procedure.h"
#include "qt/chart_window_qt.h"
#include "qt/help_window_qt.h"
#include "qt/pane_qt.h"
#include "qt/scoring_dialogs_qt.h"
#include "qt/splash_qt.h"
#include "qt/window_system_qt.h"
#include "ui/menu_table.h"
#include "ui/pane_text.h"
#include "ui/progress.h"
#include "ui/shell_state.h"

// The pictures live in the static library; a static library's resources need an explicit start.
static void LoadPictures() {
    Q_INIT_RESOURCE(tavolin);
}

namespace tav {

MainWindow::MainWindow(QtWindowSystem& ws, const std::string& commandLineTail) : ws_(ws) {
    LoadPictures();
    setObjectName(kProgramName);
    setWindowIcon(QIcon(":/tavolin/tavolin.png"));

    pane_ = new Pane(this);
    pane_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Shown only while the pane is empty; it is never part of the pane's text.
    pane_->setPlaceholderText(QString::fromStdString(FirstStepsText()));
    setCentralWidget(pane_);
    setFocusProxy(pane_);  // the window's focus always goes on to the pane
    connect(pane_, &Pane::changed, this, [] { OnPaneChanged(); });
    connect(pane_, &Pane::outOfSpace, this, [] { OnPaneOutOfSpace(); });
    connect(pane_, &Pane::fileDropped, this, &MainWindow::OpenDropped);

    BuildMenus();
    BuildAccelerators();
    status_ = new QLabel(this);
    status_->setObjectName("status");
    statusBar()->addWidget(status_, 1);

    ws_.Attach(this);
    InstallScoringDialogs(this);
    InstallChartWindowHooks(this);
#ifndef QT_NO_SESSIONMANAGER
    // Logout or shutdown: the session manager asks before it ends the program, and a modified
    // pane gets the save prompt then, as at File > Exit.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!CommitData(manager.allowsInteraction())) manager.cancel();
        manager.release();
    });
#endif
    OnMainWindowCreate(commandLineTail);
    RefreshStatusLine();
}

bool MainWindow::CommitData(bool mayAsk) {
    if (destroyed_ || !Modified || !mayAsk) return true;
    if (!OnCloseRequest()) return false;
    // Saved, or the user chose not to: the close that follows asks no second time.
    Modified = false;
    return true;
}

MainWindow::~MainWindow() {
    RemoveScoringDialogs();
    RemoveChartWindowHooks();
    ws_.Attach(nullptr);
}

QAction* MainWindow::Action(int32_t id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::InsertItem(int32_t before, int32_t id, const std::string& text) {
    QAction* anchor = Action(before);
    if (!anchor || Action(id)) return;
    QMenu* popup = nullptr;
    for (QObject* owner : anchor->associatedObjects()) {
        if ((popup = qobject_cast<QMenu*>(owner))) break;
    }
    if (!popup) return;
    auto* action = new QAction(Pane::FromPaneForm(PaneForm(text)), popup);
    action->setObjectName(QStringLiteral("id%1").arg(id));
    action->setSeparator(text.empty());
    action->setData(QByteArray::fromStdString(text));
    popup->insertAction(anchor, action);
    connect(action, &QAction::triggered, this, [this, id] { Command(id); });
    actions_[id] = action;
    if (running_) {
        heldEnabled_[id] = true;
        action->setEnabled(false);
    }
}

void MainWindow::RemoveItem(int32_t id) {
    auto it = actions_.find(id);
    if (it == actions_.end()) return;
    delete it->second;
    actions_.erase(it);
}

void MainWindow::BuildMenus() {
    for (const Menu& menu : MenuTable()) {
        if (menu.command != 0) {
            // A command on the bar itself.
            QAction* action = menuBar()->addAction(QString::fromUtf8(menu.title));
            action->setObjectName(QStringLiteral("id%1").arg(menu.command));
            const int id = menu.command;
            connect(action, &QAction::triggered, this, [this, id] { Command(id); });
            actions_[id] = action;
            continue;
        }
        QMenu* popup = menuBar()->addMenu(QString::fromUtf8(menu.title));
        popup->setToolTipsVisible(true);  // a grayed item's tip says why it is gray
        connect(popup, &QMenu::aboutToShow, this, &MainWindow::OnMenuActivation);
        for (const MenuItem& item : menu.items) {
            if (item.id == 0) {
                popup->addSeparator();
                continue;
            }
            // The text after the tab only shows the key; the accelerator table binds keys.
            QAction* action = popup->addAction(QString::fromUtf8(item.text));
            action->setObjectName(QStringLiteral("id%1").arg(item.id));
            action->setEnabled(!item.grayed);
            if (UnlockedBy(item.id) != 0) action->setCheckable(true);
            const int id = item.id;
            connect(action, &QAction::triggered, this, [this, action, id] {
                // Qt flips a check mark before the command runs; the toggle commands read the
                // mark as it was and set it themselves.
                if (action->isCheckable()) action->setChecked(!action->isChecked());
                Command(id);
            });
            actions_[id] = action;
        }
    }
}

void MainWindow::BuildAccelerators() {
    for (const Accelerator& accel : AcceleratorTable()) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(accel.key)), this);
        shortcut->setObjectName(QStringLiteral("accel %1").arg(accel.key));
        shortcut->setProperty("command", accel.command);
        const int id = accel.command;
        connect(shortcut, &QShortcut::activated, this, [this, id] { Command(id); });
    }
}

void MainWindow::Command(int id) {
    emit commandIssued(id);
    RunUserCommand(id);
}

void MainWindow::ShowSplash() {
    splash_ = new Splash(*this);
}

void MainWindow::OnMenuActivation() {
    if (!MenuReady) {
        if (splash_) splash_->close();
        LoadRecentProjects();
        MenuReady = true;
    }
    RefreshEditMenu();
}

void MainWindow::RefreshEditMenu() {
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    const bool selection = pane_->textCursor().hasSelection();
    // While a command runs the pane is read-only: only Copy follows the selection.
    Action(kCmdUndo)->setEnabled(!running_ && pane_->document()->isUndoAvailable());
    Action(kCmdPaste)->setEnabled(!running_ && clip && clip->hasText());
    Action(kCmdCut)->setEnabled(!running_ && selection);
    Action(kCmdCopy)->setEnabled(selection);
}

void MainWindow::OpenDropped(const QString& path) {
    const std::string bytes = QFile::encodeName(path).toStdString();
    RunAsUserCommand([&bytes] {
        OpenChosenFile(bytes);
        return 0;
    });
}

HelpWindow& MainWindow::Help() {
    if (!help_) help_ = new HelpWindow(this);
    return *help_;
}

void MainWindow::SetItemEnabled(int32_t id, bool enabled) {
    QAction* action = Action(id);
    if (!action) return;
    auto held = heldEnabled_.find(id);
    if (held != heldEnabled_.end())
        held->second = enabled;  // shown once the run is over
    else
        action->setEnabled(enabled);
}

bool MainWindow::ItemEnabled(int32_t id) const {
    auto held = heldEnabled_.find(id);
    if (held != heldEnabled_.end()) return held->second;
    const QAction* action = Action(id);
    return action && action->isEnabled();
}

void MainWindow::RefreshStatusLine() {
    status_->setText(QString::fromStdString(ProjectStatusLine()));
}

void MainWindow::SetRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    pane_->BeginReport();  // what the command appends is one report
    if (running) {
        for (auto& [id, action] : actions_) {
            if (id == kCmdCopy || id == kCmdSelectAll) continue;
            heldEnabled_[id] = action->isEnabled();
            action->setEnabled(false);
        }
        pane_->setReadOnly(true);
        // The window system gets the pointer at once, so it shows while the command blocks.
        setCursor(Qt::WaitCursor);
        pane_->viewport()->setCursor(Qt::WaitCursor);
        return;
    }
    for (auto& [id, enabled] : heldEnabled_) {
        if (QAction* action = Action(id)) action->setEnabled(enabled);
    }
    heldEnabled_.clear();
    pane_->setReadOnly(false);
    unsetCursor();
    pane_->viewport()->setCursor(Qt::IBeamCursor);
    RefreshStatusLine();  // the command may have trained, untrained, erased or opened
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!destroyed_ && running_) {
        // The run keeps the database and its open file; it ends first, cleanly, as after its
        // Cancel, and the window closes after it.
        event->ignore();
        if (closeAfterRun_) return;
        if (ws_.MessageBox("A command is still running. Stop it and close Tavolin?", kProgramName,
                           Buttons::OkCancel, Icon::Question) == kIdOk) {
            closeAfterRun_ = true;
            RequestStop(true);
        }
        return;
    }
    if (destroyed_ || !OnCloseRequest()) {
        event->ignore();
        return;
    }
    event->accept();
    destroyed_ = true;
    if (splash_) splash_->close();
    OnMainWindowDestroy();
    QCoreApplication::exit(0);
}

}  // namespace tav
