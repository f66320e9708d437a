// SPDX-License-Identifier: Apache-2.0
// Answering the program's own (non-native) file dialog in a test as a user does: the name typed
// into its name field, then accepted. Call it from within the dialog's exec (a poll that checks
// that its event loop level is above the test's): closing a dialog that is still being shown,
// before exec has begun its loop, leaves exec waiting for ever.
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QString>

// selectFile leaves the name field as it is once the field has the focus, which the window
// system gives it at some moment after the dialog shows; the dialog then has no name and
// ignores the accept, and its exec never returns. Typing into the field does not depend on it.
inline void ChooseFile(QFileDialog* dialog, const QString& path) {
    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
        name->setText(path);
    else
        dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides its accept() behind QDialog
}
