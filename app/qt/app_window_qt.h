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

  signals:
    void commandIssued(int id);

  public slots:
    void Command(int id);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void BuildAccelerators();
    void OnMenuActivation();
    void RefreshEditMenu();

    QtWindowSystem& ws_;
    Pane* pane_;
    std::map<int32_t, QAction*> actions_;
    QPointer<Splash> splash_;
    bool destroyed_ = false;
};

}  // namespace tav
