// SPDX-License-Identifier: Apache-2.0
#include "ui/headless_window_system.h"

#include <algorithm>

#include "ui/menu_table.h"
#include "ui/pane_events.h"
#include "ui/pane_text.h"
#include "ui/progress.h"

namespace tav {

// Keeps the whole window system in memory: pane text with a running count, menu states by id
// beside a list of their order, progress windows by handle, and queues of scripted replies. Pane
// text from PaneAppend and PaneSetText is first put into pane form, then passes through Insert,
// which applies the limit, echoes and notifies. Questions and pickers take replies from the front
// of their queues, so a caller fills these beforehand in asking order. PumpMessages lets a
// callback change this state in mid-operation.
HeadlessWindowSystem::HeadlessWindowSystem() {
    for (const Menu& menu : MenuTable()) {
        if (menu.command != 0) {
            // A bar entry such as Score (60) gets a state like an item; Menu has no grayed field,
            // so it starts enabled.
            menu_[menu.command] = MenuState{true, false, menu.title};
            order_.push_back(menu.command);
        }
        for (const MenuItem& item : menu.items) {
            // Separators share id 0 and would otherwise become one false menu entry and repeated
            // zeros in the order.
            if (item.id == 0) continue;
            menu_[item.id] = MenuState{!item.grayed, false, item.text};
            order_.push_back(item.id);
        }
    }
}

int32_t HeadlessWindowSystem::PaneLength() const {
    return paneCount_;
}

void HeadlessWindowSystem::Insert(const std::string& paneForm) {
    // Like the edit control at its limit: take what fits and report the lack of space.
    const int32_t room = kPaneLimit - PaneLength();
    // The cut falls between whole units: with room for 1 and a line end next, nothing is taken.
    const std::string fits = PaneCut(paneForm, room < 0 ? 0 : room);
    pane_ += fits;
    // Adding the piece's count equals recounting the whole pane, because neither PaneForm nor
    // PaneCut leaves a line end split between two pieces.
    paneCount_ += PaneCount(fits);
    if (echo_ && !fits.empty()) {
        std::fwrite(fits.data(), 1, fits.size(), echo_);
        std::fflush(echo_);
    }
    // Text and count are both up to date before either notice goes out. A partial insertion sends
    // both notices, a full pane only the second.
    if (!fits.empty()) OnPaneChanged();
    if (fits.size() < paneForm.size()) OnPaneOutOfSpace();
}

void HeadlessWindowSystem::PaneAppend(const std::string& text) {
    Insert(PaneForm(text));
}

void HeadlessWindowSystem::PaneSetText(const std::string& text) {
    pane_.clear();
    // Reset together with the text, or Insert would work out the room from the old length.
    paneCount_ = 0;
    const std::string form = PaneForm(text);
    // Insert reports a change only when it adds something, so emptying the pane has to be reported
    // here.
    if (form.empty()) {
        OnPaneChanged();
        return;
    }
    Insert(form);
}

// The headless pane has no selection and keeps its caret at the end, so the editing commands
// have nothing to act on: Delete (clear the selection) in particular removes nothing.
void HeadlessWindowSystem::PaneEdit(PaneOp) {}

int HeadlessWindowSystem::MessageBox(const std::string& text, const std::string& title,
                                     Buttons buttons, Icon icon) {
    // Recorded before any return, so boxes with OK alone are listed too.
    boxes_.push_back({text, title, buttons, icon});
    if (boxEcho_) {
        std::fprintf(boxEcho_, "[%s] %s\n", title.c_str(), text.c_str());
        std::fflush(boxEcho_);
    }
    // A box with OK alone needs no answer and leaves the scripted ones to the questions.
    if (buttons == Buttons::Ok) return kIdOk;
    int answer = defaultAnswer_;
    if (!answers_.empty()) {
        answer = answers_.front();
        // The answer is used up even if this box lacks that button: a queued kIdNo met by an
        // OkCancel box returns kIdOk, and the next question gets the next answer.
        answers_.pop_front();
    }
    switch (buttons) {
        case Buttons::Ok:
            return kIdOk;
        case Buttons::OkCancel:
            return answer == kIdCancel ? kIdCancel : kIdOk;
        case Buttons::YesNoCancel:
            return answer == kIdNo || answer == kIdCancel ? answer : kIdYes;
    }
    return kIdOk;
}

void HeadlessWindowSystem::PumpMessages() {
    // Counted first, so the callback sees a PumpCount that includes the current call.
    ++pumps_;
    if (onPump) onPump(*this);
}

void HeadlessWindowSystem::MenuEnable(int32_t id, bool enabled) {
    // Looked up with find, since operator[] would create an entry for an unknown id and
    // MenuHasItem would then report it.
    auto it = menu_.find(id);
    if (it != menu_.end()) it->second.enabled = enabled;
}

bool HeadlessWindowSystem::MenuEnabled(int32_t id) const {
    auto it = menu_.find(id);
    return it != menu_.end() && it->second.enabled;
}

void HeadlessWindowSystem::MenuCheck(int32_t id, bool checked) {
    auto it = menu_.find(id);
    if (it != menu_.end()) it->second.checked = checked;
}

bool HeadlessWindowSystem::MenuChecked(int32_t id) const {
    auto it = menu_.find(id);
    return it != menu_.end() && it->second.checked;
}

void HeadlessWindowSystem::MenuInsert(int32_t before, int32_t id, const std::string& text) {
    auto at = std::find(order_.begin(), order_.end(), before);
    // An unknown place or an id already present changes nothing, which keeps each id in the order
    // once. Inserting 201 and then 202 before 15 gives 201, 202, 15.
    if (at == order_.end() || menu_.count(id) != 0) return;
    order_.insert(at, id);
    menu_[id] = MenuState{true, false, text};
}

void HeadlessWindowSystem::MenuDelete(int32_t id) {
    menu_.erase(id);
    // The order list must lose the id too, or a later MenuInsert could still find it as a place.
    order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
}

std::string HeadlessWindowSystem::MenuText(int32_t id) const {
    auto it = menu_.find(id);
    return it == menu_.end() ? std::string() : it->second.text;
}

void HeadlessWindowSystem::MenuSetText(int32_t id, const std::string& text) {
    auto it = menu_.find(id);
    if (it != menu_.end()) it->second.text = text;
}

int32_t HeadlessWindowSystem::ProgressCreate(const std::string& caption) {
    // Handles count up from 1 and are not reused, so an old handle cannot come to name a newer
    // window.
    const int32_t handle = nextHandle_++;
    progress_[handle].caption = caption;
    return handle;
}

bool HeadlessWindowSystem::ProgressExists(int32_t handle) const {
    return progress_.count(handle) != 0;
}

bool HeadlessWindowSystem::ProgressVisible(int32_t handle) const {
    const ProgressWindow* w = Progress(handle);
    return w && w->visible;
}

void HeadlessWindowSystem::ProgressSetBar(int32_t handle, int32_t position) {
    // The window may have been closed while its operation still sends updates; those are dropped.
    auto it = progress_.find(handle);
    if (it != progress_.end()) it->second.bar = position;
}

void HeadlessWindowSystem::ProgressSetStatus(int32_t handle, const std::string& text) {
    auto it = progress_.find(handle);
    if (it != progress_.end()) it->second.status = text;
}

std::string HeadlessWindowSystem::ProgressCancelMark(int32_t handle) const {
    const ProgressWindow* w = Progress(handle);
    return w ? w->mark : std::string();
}

void HeadlessWindowSystem::ProgressDestroy(int32_t handle) {
    progress_.erase(handle);
}

void HeadlessWindowSystem::PressCancel(int32_t handle) {
    auto it = progress_.find(handle);
    // PROGESS_IS_CANCELLED compares the mark with exactly this word. The window itself stays until
    // it is destroyed.
    if (it != progress_.end()) it->second.mark = "cancel";
}

void HeadlessWindowSystem::PressStopAll(int32_t handle) {
    PressCancel(handle);
    // Unlike the mark, this flag covers every progress window and lasts until RequestStop(false).
    RequestStop(true);
}

void HeadlessWindowSystem::CloseByUser(int32_t handle) {
    // The running operation notices at its next poll, where a handle without a window counts as
    // cancelled.
    progress_.erase(handle);
}

void HeadlessWindowSystem::Hide(int32_t handle) {
    auto it = progress_.find(handle);
    if (it != progress_.end()) it->second.visible = false;
}

const HeadlessWindowSystem::ProgressWindow* HeadlessWindowSystem::Progress(int32_t handle) const {
    auto it = progress_.find(handle);
    // The pointer leads into the map and stays valid until this window is erased; adding other
    // windows does not move it.
    return it == progress_.end() ? nullptr : &it->second;
}

std::string HeadlessWindowSystem::Next(std::deque<std::string>& queue) {
    // A used-up queue yields an empty string; calling front on an empty deque would be undefined.
    if (queue.empty()) return {};
    std::string value = queue.front();
    queue.pop_front();
    return value;
}

std::string HeadlessWindowSystem::PickFolder(const std::string&, const std::string&) {
    return Next(folders_);
}

std::string HeadlessWindowSystem::PickOpenFile(const std::string&, const std::string&) {
    return Next(openFiles_);
}

std::string HeadlessWindowSystem::PickSaveFile(const std::string&, const std::string&,
                                               const std::string&) {
    return Next(saveFiles_);
}

std::string HeadlessWindowSystem::PickPaneFile(bool save, const std::string&,
                                               const std::string& filter,
                                               const std::string& defaultExtension,
                                               const std::string& start) {
    picks_.push_back({save, filter, defaultExtension, start});
    // Shares its queues with PickOpenFile and PickSaveFile, so replies for both kinds of call must
    // be queued in one common order.
    return Next(save ? saveFiles_ : openFiles_);
}

}  // namespace tav
