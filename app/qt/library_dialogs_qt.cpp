// SPDX-License-Identifier: Apache-2.0
#include "qt/library_dialogs_qt.h"

#include <odelix.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <cstring>
#include <vector>

#include "qt/modal_run_qt.h"
#include "qt/pane_qt.h"
#include "ui/pane_text.h"
#include "ui/window_system.h"

namespace tav {

namespace {

// The answers beyond the program's own (kIdOk, kIdCancel, kIdYes, kIdNo: window_system.h).
constexpr int32_t kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdTryAgain = 10, kIdContinue = 11;

// The library's file dialog flag that asks for an existing file.
constexpr int32_t kFileMustExist = 0x1000;

struct ButtonChoice {
    int32_t id;
    QMessageBox::StandardButton standard;  // NoButton: a button with `text`
    const char* text;
};

// The button sets of the style's low four bits, in the order they are shown.
std::vector<ButtonChoice> ButtonSet(int32_t style) {
    using B = QMessageBox;
    switch (style & 0xF) {
        case 1:
            return {{kIdOk, B::Ok, ""}, {kIdCancel, B::Cancel, ""}};
        case 2:
            return {{kIdAbort, B::Abort, ""}, {kIdRetry, B::Retry, ""}, {kIdIgnore, B::Ignore, ""}};
        case 3:
            return {{kIdYes, B::Yes, ""}, {kIdNo, B::No, ""}, {kIdCancel, B::Cancel, ""}};
        case 4:
            return {{kIdYes, B::Yes, ""}, {kIdNo, B::No, ""}};
        case 5:
            return {{kIdRetry, B::Retry, ""}, {kIdCancel, B::Cancel, ""}};
        case 6:
            return {{kIdCancel, B::Cancel, ""},
                    {kIdTryAgain, B::NoButton, "&Try Again"},
                    {kIdContinue, B::NoButton, "&Continue"}};
        // Style 0 and unlisted values get a lone OK, so the set is never empty and
        // LibraryMessageBox can index it.
        default:
            return {{kIdOk, B::Ok, ""}};
    }
}

// Bits 8 to 11 hold the preset's index: style 0x104 means set 4, Yes and No, with index 1, so No.
// An index past the end of the set falls back to the first button.
size_t DefaultIndex(int32_t style, size_t buttons) {
    const auto which = static_cast<size_t>((style >> 8) & 0xF);
    return which < buttons ? which : 0;
}

void SetIcon(QMessageBox& box, int32_t style) {
    switch (style & 0xF0) {
        case 0x10:
            box.setIcon(QMessageBox::Critical);
            break;
        case 0x20:
            box.setIcon(QMessageBox::Question);
            break;
        case 0x30:
            box.setIcon(QMessageBox::Warning);
            break;
        case 0x40:
            box.setIcon(QMessageBox::Information);
            break;
        case 0x80:  // the caller's own icon: the library ships no picture, the program's stands in
            box.setIconPixmap(QApplication::windowIcon().pixmap(32, 32));
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
    }
}

// The library's bytes as the program shows text: UTF-8 or else Latin-1, "\r\r" as two lines.
QString Shown(const char* text) {
    return Pane::FromPaneForm(PaneForm(text ? text : ""));
}

}  // namespace

int32_t LibraryMessageBox(const char* caption, const char* text, int32_t style, int32_t) {
    const std::vector<ButtonChoice> choices = ButtonSet(style);
    const ButtonChoice& preset = choices[DefaultIndex(style, choices.size())];
    if (!QApplication::instance()) return preset.id;

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(Shown(caption));
    box.setTextFormat(Qt::PlainText);  // error texts quote SQL and data, never markup
    box.setText(Shown(text));
    SetIcon(box, style);
    std::vector<std::pair<QAbstractButton*, int32_t>> buttons;
    for (const ButtonChoice& choice : choices) {
        QPushButton* button =
            choice.standard != QMessageBox::NoButton
                ? box.addButton(choice.standard)
                : box.addButton(QString::fromLatin1(choice.text), QMessageBox::ActionRole);
        buttons.emplace_back(button, choice.id);
        if (&choice == &preset) box.setDefaultButton(button);
        // Escape answers Cancel where there is one, OK where OK stands alone.
        if (choice.id == kIdCancel || choices.size() == 1) box.setEscapeButton(button);
    }
    RunModal(box);
    for (const auto& [button, id] : buttons) {
        if (box.clickedButton() == button) return id;
    }
    return preset.id;
}

QStringList QtNameFilters(const std::string& libraryFilter) {
    const QStringList parts = Shown(libraryFilter.c_str()).split(QChar('|'));
    QStringList filters;
    // Takes the parts in pairs of name and patterns: "Data|*.db;*.dat" becomes "Data (*.db
    // *.dat)". The bound i + 1 drops a last part without a partner, such as the empty one after a
    // closing bar.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        QString patterns = parts[i + 1];
        patterns.replace(QChar(';'), QChar(' '));
        filters << parts[i] + " (" + patterns.simplified() + ")";
    }
    return filters;
}

int32_t LibrarySelectFile(const char* title, const char* folder, const char* filter,
                          const char* defaultExtension, char* fileName, int32_t fileNameSize,
                          int32_t* flags, int32_t) {
    if (!QApplication::instance() || !fileName || fileNameSize <= 0) return 2;
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(flags && (*flags & kFileMustExist) ? QFileDialog::ExistingFile
                                                          : QFileDialog::AnyFile);
    if (title && *title) dialog.setWindowTitle(Shown(title));
    if (folder && *folder) dialog.setDirectory(QFile::decodeName(folder));
    const QStringList filters = QtNameFilters(filter ? filter : "");
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (defaultExtension && *defaultExtension)
        dialog.setDefaultSuffix(QFile::decodeName(defaultExtension));
    if (*fileName) dialog.selectFile(QFile::decodeName(fileName));
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 2;

    const QByteArray path = QFile::encodeName(dialog.selectedFiles().first());
    // A path that does not fit is not cut short into another name: nothing was chosen.
    if (path.size() >= fileNameSize) return 2;
    std::memcpy(fileName, path.constData(), static_cast<size_t>(path.size()) + 1);
    return 1;
}

// The object holds no data; its lifetime marks how long the two functions stay registered.
LibraryDialogs::LibraryDialogs() {
    SQL_SetDialogHandlers(LibraryMessageBox, LibrarySelectFile);
}

// Clears both handlers whoever set them, so the lifetimes of two such objects should not overlap.
LibraryDialogs::~LibraryDialogs() {
    SQL_SetDialogHandlers(nullptr, nullptr);
}

}  // namespace tav
