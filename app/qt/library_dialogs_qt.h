// SPDX-License-Identifier: Apache-2.0
// The database library's message box and file dialog, shown through Qt. odelix has no window
// system of its own: it calls these once they are registered (SQL_SetDialogHandlers) and
// otherwise only logs its boxes and treats its file dialog as cancelled.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

namespace tav {

// The handlers in the form the library calls them. The message box maps the style's button set
// (low four bits), icon (0x10 stop, 0x20 question, 0x30 exclamation, 0x40 information, 0x80
// the program's own) and default button (bits 8 to 11) and returns the classic button number.
// The file dialog returns 1 with the chosen path in `fileName`, or 2.
int32_t LibraryMessageBox(const char* caption, const char* text, int32_t style, int32_t owner);
int32_t LibrarySelectFile(const char* title, const char* folder, const char* filter,
                          const char* defaultExtension, char* fileName, int32_t fileNameSize,
                          int32_t* flags, int32_t owner);

// The library's filter ("Description|*.a;*.b|...|") as Qt name filters ("Description (*.a *.b)").
QStringList QtNameFilters(const std::string& libraryFilter);

// Registers both handlers for its lifetime and restores the library's own answers afterwards.
// Keep it inside the QApplication's lifetime: the library's unload warnings come later still.
class LibraryDialogs {
  public:
    LibraryDialogs();
    ~LibraryDialogs();
    LibraryDialogs(const LibraryDialogs&) = delete;
    LibraryDialogs& operator=(const LibraryDialogs&) = delete;
};

}  // namespace tav
