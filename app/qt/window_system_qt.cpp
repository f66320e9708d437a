// SPDX-License-Identifier: Apache-2.0
#include "qt/window_system_qt.h"

#include <odelix.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <QUrl>
#include <QWindow>
#include <chrono>
#include <future>

#include "project/project_info.h"
#include "qt/app_window_qt.h"
#include "qt/help_window_qt.h"
#include "qt/modal_run_qt.h"
#include "qt/pane_qt.h"
#include "qt/print_pane_qt.h"
#include "qt/progress_window_qt.h"
#include "qt/project_dialog_qt.h"
#include "ui/pane_text.h"
#include "ui/shell_state.h"

namespace tav {

namespace {

// Carries out the program's window requests with Qt: pane edits, message boxes, menus, progress
// windows, file pickers, printing and keeping the screen alive during long work. Text coming in as
// bytes turns into Qt strings through one helper, while paths use the file system's encoding both
// ways. Requests that need the main window do nothing, or give an empty answer, when there is
// none. Progress windows are known to callers by number only, and the shown ones decide whether
// window messages are handled during work. Modal dialogs run through RunModal, and a cancelled
// picker gives an empty string.
QString Q(const std::string& text) {
    return Pane::FromPaneForm(PaneForm(text));
}

// The reverse of the QFile::decodeName calls below, so a path handed out by one picker can come
// back as the start of another.
std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

QtWindowSystem::~QtWindowSystem() {
    // The windows are created without a parent, so this map is what owns them. An entry whose
    // window is already gone holds null, and deleting null does nothing.
    for (auto& [handle, window] : progress_) delete window.data();
}

QWidget* QtWindowSystem::Owner() const {
    // Over a modal dialog (the project dialog's messages), the box belongs to that dialog.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // Handles are given out in rising order, so walking the map backwards finds the newest visible
    // progress window first. A box owned by it stays above it instead of opening behind.
    for (auto it = progress_.rbegin(); it != progress_.rend(); ++it) {
        if (it->second && it->second->isVisible()) return it->second.data();
    }
    return main_;
}

std::string QtWindowSystem::PaneText() const {
    return main_ ? main_->EditorPane().PaneBytes() : "";
}

int32_t QtWindowSystem::PaneLength() const {
    return main_ ? main_->EditorPane().PaneLength() : 0;
}

void QtWindowSystem::PaneAppend(const std::string& text) {
    if (main_) main_->EditorPane().AppendBytes(text);
}

void QtWindowSystem::PaneSetText(const std::string& text) {
    if (main_) main_->EditorPane().SetBytes(text);
}

void QtWindowSystem::PaneEdit(PaneOp op) {
    if (!main_) return;
    Pane& pane = main_->EditorPane();
    switch (op) {
        case PaneOp::Undo:
            pane.undo();
            break;
        case PaneOp::Cut:
            pane.cut();
            break;
        case PaneOp::Copy:
            pane.copy();
            break;
        case PaneOp::Paste:
            pane.paste();
            break;
        case PaneOp::Clear:
            // Deletes the selection without touching the clipboard, unlike Cut. textCursor()
            // returns a copy, but removing text through it still edits the pane's document;
            // without a selection nothing happens.
            pane.textCursor().removeSelectedText();
            break;
        case PaneOp::SelectAll:
            pane.selectAll();
            break;
    }
}

void QtWindowSystem::FocusPane() {
    if (!main_) return;
    // The window is activated first, because a widget with focus gets the keyboard only while its
    // window is the active one.
    main_->activateWindow();
    main_->EditorPane().setFocus();
}

int QtWindowSystem::MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                               Icon icon) {
    QMessageBox box(Owner());
    box.setTextFormat(Qt::PlainText);  // names and paths from outside are never markup
    box.setText(Q(text));
    box.setWindowTitle(Q(title));
    switch (icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    switch (RunModal(box)) {
        case QMessageBox::Cancel:
            return kIdCancel;
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        case QMessageBox::Ok:
            return kIdOk;
        default:
            // With Ok as the only button there is nothing to refuse, so any other way of closing
            // counts as Ok. The other button sets report Cancel, so that a dismissed question is
            // never taken for a Yes or a No.
            return buttons == Buttons::Ok ? kIdOk : kIdCancel;  // closed by Escape
    }
}

void QtWindowSystem::PumpMessages() {
    QApplication::processEvents();
    // Restarted after the events are handled, so the interval counts from the end of the pumping
    // and slow handlers do not eat into the time for work.
    sincePump_.start();
}

bool QtWindowSystem::ProgressShown() const {
    for (const auto& [handle, window] : progress_) {
        if (window && window->isVisible()) return true;
    }
    return false;
}

// Well inside the quarter second in which a window should answer.
constexpr qint64 kPumpIntervalMs = 40;

void QtWindowSystem::KeepResponsive() {
    // Messages are handled on the window thread only (a long step's own thread passes here too),
    // and only while a progress window is up: a command runs then, and no other command starts
    // meanwhile, so nothing the messages set off can use the database under the work.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    // The timer is invalid until its first start, so the first call goes on. After that, a call 10
    // ms after the last pump returns at once and one after 45 ms goes on, which makes this cheap
    // enough to call from tight loops.
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    if (ProgressShown()) {
        PumpMessages();
    } else {
        // Restarted here too, so that without a progress window the search through the map also
        // runs at most once per interval.
        sincePump_.start();
    }
}

// Runs the step in place when no progress window is up or the caller is already off the window
// thread; otherwise on a thread of its own while this one pumps. Either way it returns only when
// the step has ended, so the step may refer to the caller's locals. The step must not touch
// widgets, since it may run outside the window thread.
bool QtWindowSystem::RunLongStep(const std::function<bool()>& step) {
    if (!ProgressShown() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return step();
    // The database is used by the step's thread alone until it ends: this one only handles
    // window messages, which start no command while one runs.
    std::future<bool> done = std::async(std::launch::async, step);
    // wait_for returns as soon as the step ends, so the interval adds no delay: a 100 ms step is
    // pumped for after about 40 and 80 ms and answered at about 100. The launch policy must stay
    // async, because a deferred step would never become ready and this loop would not end.
    while (done.wait_for(std::chrono::milliseconds(kPumpIntervalMs)) != std::future_status::ready)
        PumpMessages();
    // Also rethrows here, on the calling thread, an exception that the step threw.
    return done.get();
}

// Qt keeps override cursors on a stack; pointerSet_ keeps this class to one entry on it. Busy,
// then hand, then Arrow makes one set, one change and one restore, and a repeated Arrow restores
// nothing.
void QtWindowSystem::SetPointer(Pointer pointer) {
    if (pointer == Pointer::Arrow) {
        if (pointerSet_) QApplication::restoreOverrideCursor();
        pointerSet_ = false;
        return;
    }
    const Qt::CursorShape shape = pointer == Pointer::Busy          ? Qt::WaitCursor
                                  : pointer == Pointer::AppStarting ? Qt::BusyCursor
                                                                    : Qt::PointingHandCursor;
    if (pointerSet_) {
        QApplication::changeOverrideCursor(shape);
    } else {
        QApplication::setOverrideCursor(shape);
        pointerSet_ = true;
    }
}

void QtWindowSystem::SetWindowTitle(const std::string& title) {
    if (main_) main_->setWindowTitle(Q(title));
}

// Closed once the command that asks has finished, as the posted close request would be.
void QtWindowSystem::CloseMainWindow() {
    // The queued call belongs to main_, so Qt drops it if the window is destroyed before the event
    // loop gets to it.
    if (main_) QMetaObject::invokeMethod(main_, &QWidget::close, Qt::QueuedConnection);
}

void QtWindowSystem::MenuEnable(int32_t id, bool enabled) {
    if (main_) main_->SetItemEnabled(id, enabled);
}

bool QtWindowSystem::MenuEnabled(int32_t id) const {
    return main_ && main_->ItemEnabled(id);
}

void QtWindowSystem::MenuCheck(int32_t id, bool checked) {
    if (QAction* a = main_ ? main_->Action(id) : nullptr) {
        // An action that is not checkable ignores setChecked, so this has to come first.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

bool QtWindowSystem::MenuChecked(int32_t id) const {
    const QAction* a = main_ ? main_->Action(id) : nullptr;
    return a && a->isChecked();
}

void QtWindowSystem::MenuInsert(int32_t before, int32_t id, const std::string& text) {
    if (main_) main_->InsertItem(before, id, text);
}

void QtWindowSystem::MenuDelete(int32_t id) {
    if (main_) main_->RemoveItem(id);
}

bool QtWindowSystem::MenuHasItem(int32_t id) const {
    return main_ && main_->Action(id);
}

std::string QtWindowSystem::MenuText(int32_t id) const {
    const QAction* a = main_ ? main_->Action(id) : nullptr;
    if (!a) return {};
    // Run-time items keep their bytes; the table's items are plain text.
    if (a->data().typeId() == QMetaType::QByteArray) return a->data().toByteArray().toStdString();
    return a->text().toStdString();
}

void QtWindowSystem::MenuSetText(int32_t id, const std::string& text) {
    if (QAction* a = main_ ? main_->Action(id) : nullptr) {
        a->setText(Q(text));
        // The bytes are kept beside the shown text because MenuText prefers them: it then returns
        // exactly what was set, not the text converted for display.
        a->setData(QByteArray::fromStdString(text));
    }
}

void QtWindowSystem::MenuHint(int32_t id, const std::string& why) {
    if (QAction* a = main_ ? main_->Action(id) : nullptr) {
        // Without a reason the tip goes back to the item's caption, less its mnemonic mark and
        // shortcut: "&Open\tCtrl+O" gives "Open". text() returns a copy, so the menu item itself
        // keeps both.
        a->setToolTip(why.empty() ? a->text().remove('&').section('\t', 0, 0) : Q(why));
        a->setStatusTip(Q(why));
    }
}

int32_t QtWindowSystem::ProgressCreate(const std::string& caption) {
    auto* window = new ProgressWindow(Q(caption));
    window->show();
    // Painted before the work starts, which may not pump for a while.
    QElapsedTimer waited;
    waited.start();
    // Waits until the window is really on the screen, but at most half a second, since a covered
    // window may never be exposed. User input is held back, so no click or key can set anything
    // off before the work starts.
    while (window->windowHandle() && !window->windowHandle()->isExposed() &&
           waited.elapsed() < 500) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
    // Paints at once, where update() would only queue a paint for a later pump.
    window->repaint();
    const int32_t handle = nextHandle_++;
    progress_[handle] = window;
    return handle;
}

// Gives null for an unknown handle, a window already gone and one the user closed. The progress
// calls built on it then do nothing, so work may go on reporting after its window was closed.
ProgressWindow* QtWindowSystem::Progress(int32_t handle) const {
    auto it = progress_.find(handle);
    if (it == progress_.end() || !it->second || it->second->ClosedByUser()) return nullptr;
    return it->second.data();
}

bool QtWindowSystem::ProgressExists(int32_t handle) const {
    return Progress(handle) != nullptr;
}

bool QtWindowSystem::ProgressVisible(int32_t handle) const {
    const ProgressWindow* w = Progress(handle);
    return w && w->isVisible();
}

void QtWindowSystem::ProgressSetBar(int32_t handle, int32_t position) {
    if (ProgressWindow* w = Progress(handle)) w->SetBar(position);
}

void QtWindowSystem::ProgressSetStatus(int32_t handle, const std::string& text) {
    if (ProgressWindow* w = Progress(handle)) w->SetStatus(Q(text));
}

std::string QtWindowSystem::ProgressCancelMark(int32_t handle) const {
    const ProgressWindow* w = Progress(handle);
    return w ? w->CancelMark().toStdString() : std::string();
}

void QtWindowSystem::ProgressDestroy(int32_t handle) {
    // Looks in the map itself, since Progress() hides a window closed by the user, and that one
    // must be deleted and its entry removed as well.
    auto it = progress_.find(handle);
    if (it == progress_.end()) return;
    delete it->second.data();
    progress_.erase(it);
}

std::string QtWindowSystem::PickFolder(const std::string& title, const std::string& start) {
    QFileDialog dialog(main_, Q(title), QFile::decodeName(start.c_str()));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return PathBytes(dialog.selectedFiles().first());
}

std::string QtWindowSystem::PickOpenFile(const std::string& title, const std::string& filter) {
    QFileDialog dialog(main_, Q(title), QString(), Q(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return PathBytes(dialog.selectedFiles().first());
}

std::string QtWindowSystem::PickSaveFile(const std::string& title, const std::string& filter,
                                         const std::string& defaultExtension) {
    QFileDialog dialog(main_, Q(title), QString(), Q(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the user types a name without an extension.
    dialog.setDefaultSuffix(Q(defaultExtension));
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return PathBytes(dialog.selectedFiles().first());
}

void QtWindowSystem::OpenExternal(const std::string& pathOrUrl) {
    const QString target = QFile::decodeName(pathOrUrl.c_str());
    // Only a target containing "://" is read as an address. Anything else is a local path, where
    // characters such as # and % stay part of the file's name.
    QDesktopServices::openUrl(target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target));
}

int QtWindowSystem::ShowProjectDialog(int16_t mode) {
    ProjectDialog dialog(mode, main_);
    return RunModal(dialog) == QDialog::Accepted ? 1 : 0;
}

std::string QtWindowSystem::PickPaneFile(bool save, const std::string& title,
                                         const std::string& filter,
                                         const std::string& defaultExtension,
                                         const std::string& start) {
    // The start may name a file: "/a/b/c.txt" opens the dialog in "/a/b" with "c.txt" filled in.
    const QString startPath = QFile::decodeName(start.c_str());
    QFileDialog dialog(Owner(), Q(title), QFileInfo(startPath).path(), Q(filter));
    dialog.setObjectName(save ? "saveAs" : "open");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(Q(defaultExtension));  // a save asks before replacing a file
    if (!startPath.isEmpty()) dialog.selectFile(QFileInfo(startPath).fileName());
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return PathBytes(dialog.selectedFiles().first());
}

QPrinter& QtWindowSystem::Printer() {
    // Made at the first print and then kept, so what the user picks in the print dialog is still
    // there the next time, apart from what PrintPane resets.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// Returns 1 when there is no main window or the dialog is cancelled, otherwise the result of
// PrintPaneLines.
int32_t QtWindowSystem::PrintPane(const std::string& name) {
    if (!main_) return 1;
    QPrinter& printer = Printer();
    printer.setDocName(QString());  // the job's name stays empty
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, main_);
    dialog.setObjectName("print");
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    // Selection stands beside All in the dialog whenever the pane has a selection.
    const bool selected = main_->EditorPane().textCursor().hasSelection();
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selected);
    // The printer outlives each print, so a range left from the last one, like the copy count
    // above, has to be reset before the dialog shows.
    printer.setPrintRange(QPrinter::AllPages);
    if (RunModal(dialog) != QDialog::Accepted) return 1;
    // A Selection range with nothing selected in the pane falls back to the whole text.
    if (!selected && printer.printRange() == QPrinter::Selection) {
        printer.setPrintRange(QPrinter::AllPages);
    }
    // The project's name goes along only while a project is named and its database is open;
    // otherwise an empty string is passed.
    const bool open = !gProject.sname.empty() && SQL_DatabaseIsOpen(1) != 0;
    return PrintPaneLines(printer, main_->EditorPane(), Q(name.empty() ? kUntitled : name), main_,
                          open ? Q(gProject.sname) : QString());
}

void QtWindowSystem::ChoosePaneFont() {
    if (!main_) return;
    Pane& pane = main_->EditorPane();
    QFontDialog dialog(pane.font(), main_);
    dialog.setWindowTitle(QStringLiteral("Font"));
    if (RunModal(dialog) != QDialog::Accepted) return;
    // SaveWindowPlace reads the font back from the pane, so setting it here is enough for it to
    // last into the next run.
    pane.setFont(dialog.selectedFont());
    pane.viewport()->update();
}

void QtWindowSystem::ShowHelp(const std::string& path) {
    if (main_) main_->Help().ShowPage(QFile::decodeName(path.c_str()));
}

bool QtWindowSystem::OpenAddress(const std::string& url) {
    // Unlike OpenExternal, this takes the text as UTF-8, always reads it as an address and tells
    // the caller whether it could be opened.
    return QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.c_str())));
}

void QtWindowSystem::CommandRunning(bool running) {
    if (main_) main_->SetRunning(running);
}

}  // namespace tav
