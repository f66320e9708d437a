// SPDX-License-Identifier: Apache-2.0
// The window-system operations the rest of the program calls: the editor pane, message boxes,
// progress windows, message pumping, pointer shapes and the common pickers. Two realisations
// exist: the Qt one of the desktop program and a headless one (command line and tests).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tav {

enum class Buttons { Ok, OkCancel, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Error };

// Button results, numbered as the classic message-box answers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

enum class Pointer { Arrow, Busy, AppStarting, Hand };

// Editing operations the pane carries out on its own text and selection.
enum class PaneOp { Undo, Cut, Copy, Paste, Clear, SelectAll };

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // Editor pane. Texts are the program's byte strings; line ends are "\r\n". The pane keeps
    // its text as UTF-8 (other bytes are read as Latin-1) and counts a line end as two
    // characters (pane_text.h), in both realisations. It holds at most kPaneLimit characters.
    virtual std::string PaneText() const = 0;
    virtual int32_t PaneLength() const = 0;                // in characters, as the pane counts them
    virtual void PaneAppend(const std::string& text) = 0;  // caret to the end, then insert
    virtual void PaneSetText(const std::string& text) = 0;
    virtual void PaneEdit(PaneOp) {}
    // Gives the pane the keyboard focus.
    virtual void FocusPane() {}
    // Whether the pane has a size at all: a stream (the command line's standard output) takes
    // every report whole, so AppendOutput's limit does not apply to it.
    virtual bool PaneBounded() const { return true; }

    // Modal message box; returns kIdOk, kIdCancel, kIdYes or kIdNo.
    virtual int MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                           Icon icon) = 0;

    // Handles pending window messages inside long operations.
    virtual void PumpMessages() = 0;
    // Long work calls this between its small steps (statements, fetched rows): while a progress
    // window is up, a window system with windows handles pending messages when it last did so
    // more than a moment ago, so that the window repaints and its buttons answer however long
    // the step between two progress updates runs. Cheap enough to call for every row.
    virtual void KeepResponsive() {}
    // Runs one long step that cannot be cut into parts (a statement over a whole table) so that
    // a progress window that is up keeps answering: with windows it runs on a thread of its own
    // while this one handles messages, and this thread waits for it. The step must touch no
    // window; its result is returned.
    virtual bool RunLongStep(const std::function<bool()>& step) { return step(); }

    virtual void SetPointer(Pointer pointer) = 0;

    // Main window title (the caller builds the full text).
    virtual void SetWindowTitle(const std::string& title) = 0;
    // Asks the main window to close, as its close box does (the save prompt may keep it open).
    virtual void CloseMainWindow() {}

    // Menu items by command id; ids without an item are ignored. Changes show at once.
    virtual void MenuEnable(int32_t, bool) {}
    virtual bool MenuEnabled(int32_t) const { return false; }
    virtual void MenuCheck(int32_t, bool) {}
    virtual bool MenuChecked(int32_t) const { return false; }
    // Items added at run time (the recent projects): inserted just before item `before`, in
    // the same menu; an empty text makes a separator. Texts are byte strings, given back as set.
    virtual void MenuInsert(int32_t /*before*/, int32_t /*id*/, const std::string& /*text*/) {}
    virtual void MenuDelete(int32_t) {}
    virtual bool MenuHasItem(int32_t) const { return false; }
    virtual std::string MenuText(int32_t) const { return {}; }
    virtual void MenuSetText(int32_t, const std::string&) {}
    // Why an item is grayed (its tool tip and status line text); empty once it is available.
    virtual void MenuHint(int32_t, const std::string&) {}

    // Progress window primitives; the shared logic (clamping, last position, cancel mark) is
    // in progress.cpp. A handle of 0 is never a window.
    virtual int32_t ProgressCreate(const std::string& caption) = 0;
    virtual bool ProgressExists(int32_t handle) const = 0;
    virtual bool ProgressVisible(int32_t handle) const = 0;
    virtual void ProgressSetBar(int32_t handle, int32_t position) = 0;
    virtual void ProgressSetStatus(int32_t handle, const std::string& text) = 0;
    virtual std::string ProgressCancelMark(int32_t handle) const = 0;  // label 302's text
    virtual void ProgressDestroy(int32_t handle) = 0;

    // Common pickers: the chosen path, or empty when cancelled. A filter is in Qt's form:
    // "Text Files (*.txt *.log);;All Files (*)".
    virtual std::string PickFolder(const std::string& title, const std::string& start) = 0;
    virtual std::string PickOpenFile(const std::string& title, const std::string& filter) = 0;
    virtual std::string PickSaveFile(const std::string& title, const std::string& filter,
                                     const std::string& defaultExtension) = 0;

    // Opens a file or web address with the user's default application, without waiting.
    virtual void OpenExternal(const std::string& pathOrUrl) = 0;

    // The project dialog, modal: mode 1 new project, 2 edit the open one. 1 when Done went
    // through (the open project is then filled and its file written), 0 for Cancel.
    virtual int ShowProjectDialog(int16_t /*mode*/) { return 0; }

    // --- The pane's files, printing, font and help ---
    // The File menu's open and save-as dialogs: `start` is the path shown first (may be empty);
    // `defaultExtension` (no dot) is added to a typed name that has none; saving asks before
    // replacing a file. The chosen path, or empty when cancelled.
    virtual std::string PickPaneFile(bool save, const std::string& title, const std::string& filter,
                                     const std::string& defaultExtension,
                                     const std::string& /*start*/) {
        return save ? PickSaveFile(title, filter, defaultExtension) : PickOpenFile(title, filter);
    }
    // Prints the pane after the print dialog, showing `name` while pages are spooled. 1 when
    // printed or there was nothing to do (dialog cancelled, empty pane); 0 failed or cancelled.
    virtual int32_t PrintPane(const std::string& /*name*/) { return 1; }
    // The font chooser, starting from the pane's font; a chosen font goes to the pane.
    virtual void ChoosePaneFont() {}
    // Shows the help page (an HTML file) in a window of the program.
    virtual void ShowHelp(const std::string& path) { OpenExternal(path); }
    // Opens a web address in the user's browser; false when the desktop could not.
    virtual bool OpenAddress(const std::string& url) {
        OpenExternal(url);
        return true;
    }
    // A command from the user starts (true) or ends (false): meanwhile the window grays the
    // items it would ignore and keeps the pane read-only.
    virtual void CommandRunning(bool /*running*/) {}
};

// The realisation in use. The program installs one at start; tests install a headless one.
// Until one is installed, a headless realisation of the process answers.
WindowSystem& Ws();
void SetWindowSystem(WindowSystem* ws);

}  // namespace tav
