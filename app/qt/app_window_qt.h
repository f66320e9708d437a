// SPDX-License-Identifier: Apache-2.0
// The main window: the editor pane over the whole client area, the menu bar built from the menu
// table (each action named "id<command>"), the accelerator table as window shortcuts, and the
// close and destroy steps. Commands go to RunCommand.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <string>

#include "qt/splash_qt.h"

class QAction;
class QLabel;
class QShortcut;

namespace tav {

class Pane;
class QtWindowSystem;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Creates the window and runs the creation steps with `commandLineTail`; `ws` must be the
    // installed realisation.
    MainWindow(QtWindowSystem& ws, const std::string& commandLineTail);
    ~MainWindow() override;

    Pane& EditorPane() { return *pane_; }
    QAction* Action(int32_t id) const;  // nullptr for ids without a menu item
    // Items added at run time (the recent projects), placed before item `before` in its menu;
    // an empty text makes a separator. The item's byte text is kept as the action's data.
    void InsertItem(int32_t before, int32_t id, const std::string& text);
    void RemoveItem(int32_t id);
    void ShowSplash();
    Splash* CurrentSplash() const { return splash_; }

    // While a command of the user runs: every item but Copy and Select All grayed (the
    // commands' own changes to the items are kept and shown afterwards), the pane read-only,
    // the busy pointer over the window. A close asked for meanwhile stops the run first.
    void SetRunning(bool running);
    void SetItemEnabled(int32_t id, bool enabled);
    bool ItemEnabled(int32_t id) const;
    // The session manager's commit request (logout, shutdown): a modified pane gets the save
    // prompt when the manager lets the program ask. False when the user cancelled, so that the
    // session does not end.
    bool CommitData(bool mayAsk);
    // The help window, made on first use.
    class HelpWindow& Help();
    // The status line under the pane: the open project, its engine, its trained essays.
    QLabel* StatusLine() const { return status_; }
    void RefreshStatusLine();

  signals:
    void commandIssued(int id);

  public slots:
    void Command(int id);
    // A file dropped on the pane: a project file opens as a project, any other as a text.
    void OpenDropped(const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Coming back to the window reads the counts again: the command line (or another user) may
    // have trained or erased meanwhile.
    void changeEvent(QEvent* event) override;

  private:
    void BuildMenus();
    void BuildAccelerators();
    void OnMenuActivation();
    void RefreshEditMenu();

    QtWindowSystem& ws_;
    Pane* pane_;
    QLabel* status_;
    std::map<int32_t, QAction*> actions_;
    QPointer<Splash> splash_;
    bool destroyed_ = false;
    bool running_ = false;
    bool closeAfterRun_ = false;
    std::map<int32_t, bool> heldEnabled_;  // items' states while a run grays them
    class HelpWindow* help_ = nullptr;
};

}  // namespace tav
