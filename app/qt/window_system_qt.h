// SPDX-License-Identifier: Apache-2.0
// The window-system layer of the desktop program, on Qt Widgets: the main window's pane, menu
// and title, message boxes, progress windows, pointer shapes, pickers and the desktop's
// default applications.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QPrinter>
#include <map>
#include <memory>

#include "ui/window_system.h"

class QWidget;

namespace tav {

class MainWindow;
class ProgressWindow;

class QtWindowSystem : public WindowSystem {
  public:
    ~QtWindowSystem() override;

    void Attach(MainWindow* window) { main_ = window; }
    ProgressWindow* Progress(int32_t handle) const;

    std::string PaneText() const override;
    int32_t PaneLength() const override;
    void PaneAppend(const std::string& text) override;
    void PaneSetText(const std::string& text) override;
    void PaneEdit(PaneOp op) override;
    void FocusPane() override;
    int MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                   Icon icon) override;
    void PumpMessages() override;
    void KeepResponsive() override;
    bool RunLongStep(const std::function<bool()>& step) override;
    void SetPointer(Pointer pointer) override;
    void SetWindowTitle(const std::string& title) override;
    void CloseMainWindow() override;
    void MenuEnable(int32_t id, bool enabled) override;
    bool MenuEnabled(int32_t id) const override;
    void MenuCheck(int32_t id, bool checked) override;
    bool MenuChecked(int32_t id) const override;
    void MenuInsert(int32_t before, int32_t id, const std::string& text) override;
    void MenuDelete(int32_t id) override;
    bool MenuHasItem(int32_t id) const override;
    std::string MenuText(int32_t id) const override;
    void MenuSetText(int32_t id, const std::string& text) override;
    void MenuHint(int32_t id, const std::string& why) override;
    int32_t ProgressCreate(const std::string& caption) override;
    bool ProgressExists(int32_t handle) const override;
    bool ProgressVisible(int32_t handle) const override;
    void ProgressSetBar(int32_t handle, int32_t position) override;
    void ProgressSetStatus(int32_t handle, const std::string& text) override;
    std::string ProgressCancelMark(int32_t handle) const override;
    void ProgressDestroy(int32_t handle) override;
    std::string PickFolder(const std::string& title, const std::string& start) override;
    std::string PickOpenFile(const std::string& title, const std::string& filter) override;
    std::string PickSaveFile(const std::string& title, const std::string& filter,
                             const std::string& defaultExtension) override;
    void OpenExternal(const std::string& pathOrUrl) override;
    int ShowProjectDialog(int16_t mode) override;
    std::string PickPaneFile(bool save, const std::string& title, const std::string& filter,
                             const std::string& defaultExtension,
                             const std::string& start) override;
    int32_t PrintPane(const std::string& name) override;
    void ChoosePaneFont() override;
    void ShowHelp(const std::string& path) override;
    bool OpenAddress(const std::string& url) override;
    void CommandRunning(bool running) override;

    // The print settings, kept from one print to the next (tests point it at a PDF file).
    QPrinter& Printer();

  private:
    // The window boxes and dialogs belong to: a modal dialog that is up, else a progress
    // window while one is up (it stays on top, and would hide them), else the main window.
    QWidget* Owner() const;
    bool ProgressShown() const;

    MainWindow* main_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    std::map<int32_t, QPointer<ProgressWindow>> progress_;
    int32_t nextHandle_ = 1;
    bool pointerSet_ = false;
    QElapsedTimer sincePump_;
};

}  // namespace tav
