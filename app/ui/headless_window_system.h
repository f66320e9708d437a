// SPDX-License-Identifier: Apache-2.0
// The window-system layer without a display, for tests and the command line. The pane is a
// text buffer (optionally echoed to a stream); message boxes and pickers answer from scripts
// the caller sets up and every box is recorded; progress windows live in memory and a test can
// press their Cancel button or close them.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/window_system.h"

namespace tav {

class HeadlessWindowSystem : public WindowSystem {
  public:
    struct Box {
        std::string text;
        std::string title;
        Buttons buttons;
        Icon icon;
    };

    struct ProgressWindow {
        std::string caption;
        std::string status;  // label 301
        int32_t bar = 0;     // bar 300
        std::string mark;    // hidden label 302
        bool visible = true;
    };

    HeadlessWindowSystem();

    // --- set-up and inspection for callers ---
    void SetEcho(FILE* stream) { echo_ = stream; }        // appended pane text also goes here
    void SetBoxEcho(FILE* stream) { boxEcho_ = stream; }  // message boxes also go here
    void QueueAnswer(int answer) { answers_.push_back(answer); }
    // Scripted answers go to boxes with a choice, in order; a box with OK alone answers OK.
    // Once the queue is empty the default answers; a box without that button answers with its
    // first one.
    void SetDefaultAnswer(int answer) { defaultAnswer_ = answer; }
    const std::vector<Box>& Boxes() const { return boxes_; }
    void QueueFolder(const std::string& path) { folders_.push_back(path); }
    void QueueOpenFile(const std::string& path) { openFiles_.push_back(path); }
    void QueueSaveFile(const std::string& path) { saveFiles_.push_back(path); }
    const std::vector<std::string>& Opened() const { return opened_; }
    const std::string& Title() const { return title_; }
    Pointer CurrentPointer() const { return pointer_; }
    int PumpCount() const { return pumps_; }
    // Every menu item's id in menu order (separators of the table left out).
    const std::vector<int32_t>& MenuOrder() const { return order_; }
    bool CloseRequested() const { return closeRequested_; }
    // The File menu's dialogs as they were asked for (answered from the open and save queues).
    struct Pick {
        bool save;
        std::string filter;
        std::string extension;
        std::string start;
    };
    const std::vector<Pick>& Picks() const { return picks_; }
    // Runs on every PumpMessages, so a test can press Cancel in the middle of an operation.
    std::function<void(HeadlessWindowSystem&)> onPump;
    // Answers the project dialog (its mode in, 1 for Done or 0 for Cancel out); without it the
    // dialog is cancelled.
    std::function<int(int16_t)> onProjectDialog;

    // Progress windows: the Cancel and Stop all buttons, the close box, hiding; nullptr for a
    // dead handle.
    void PressCancel(int32_t handle);
    void PressStopAll(int32_t handle);
    void CloseByUser(int32_t handle);
    void Hide(int32_t handle);
    const ProgressWindow* Progress(int32_t handle) const;
    int32_t LastProgressHandle() const { return nextHandle_ - 1; }

    // --- the layer ---
    std::string PaneText() const override { return pane_; }
    int32_t PaneLength() const override;
    void PaneAppend(const std::string& text) override;
    void PaneSetText(const std::string& text) override;
    void PaneEdit(PaneOp op) override;
    int MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                   Icon icon) override;
    void PumpMessages() override;
    void SetPointer(Pointer pointer) override { pointer_ = pointer; }
    void SetWindowTitle(const std::string& title) override { title_ = title; }
    void CloseMainWindow() override { closeRequested_ = true; }
    void MenuEnable(int32_t id, bool enabled) override;
    bool MenuEnabled(int32_t id) const override;
    void MenuCheck(int32_t id, bool checked) override;
    bool MenuChecked(int32_t id) const override;
    void MenuInsert(int32_t before, int32_t id, const std::string& text) override;
    void MenuDelete(int32_t id) override;
    bool MenuHasItem(int32_t id) const override { return menu_.count(id) != 0; }
    std::string MenuText(int32_t id) const override;
    void MenuSetText(int32_t id, const std::string& text) override;
    void MenuHint(int32_t id, const std::string& why) override { hints_[id] = why; }
    std::string MenuHintOf(int32_t id) const {
        auto it = hints_.find(id);
        return it == hints_.end() ? std::string() : it->second;
    }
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
    void OpenExternal(const std::string& pathOrUrl) override { opened_.push_back(pathOrUrl); }
    int ShowProjectDialog(int16_t mode) override {
        return onProjectDialog ? onProjectDialog(mode) : 0;
    }
    std::string PickPaneFile(bool save, const std::string& title, const std::string& filter,
                             const std::string& defaultExtension,
                             const std::string& start) override;

  private:
    struct MenuState {
        bool enabled = true;
        bool checked = false;
        std::string text;
    };

    void Insert(const std::string& paneForm);
    static std::string Next(std::deque<std::string>& queue);

    std::string pane_;       // pane form (pane_text.h)
    int32_t paneCount_ = 0;  // PaneCount(pane_), kept as the pane grows: it may hold millions
    FILE* echo_ = nullptr;
    FILE* boxEcho_ = nullptr;
    std::deque<int> answers_;
    std::map<int32_t, std::string> hints_;
    int defaultAnswer_ = kIdOk;
    std::vector<Box> boxes_;
    std::deque<std::string> folders_, openFiles_, saveFiles_;
    std::vector<std::string> opened_;
    std::vector<Pick> picks_;
    std::string title_;
    Pointer pointer_ = Pointer::Arrow;
    int pumps_ = 0;
    bool closeRequested_ = false;
    std::map<int32_t, MenuState> menu_;
    std::vector<int32_t> order_;
    std::map<int32_t, ProgressWindow> progress_;
    int32_t nextHandle_ = 1;
};

}  // namespace tav
