// SPDX-License-Identifier: Apache-2.0
// What the project dialog's Done button does once the window has handed over its values: a new
// project is checked and created (as `tavolin-cli new` creates one), an edited project's file is
// rewritten. The open project changes only when Done goes through.
#pragma once

#include "project/project_form.h"

namespace tav {

// Shows the message that keeps the dialog open and returns false, or returns true with the
// open project filled from the form (new mode: file, database and recent entry exist).
bool ProjectDialogDone(const ProjectForm& form);

}  // namespace tav
