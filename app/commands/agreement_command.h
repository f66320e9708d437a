// Evaluate > Agreement: the agreement report of the last Trial or Train run, or of a scoring log
// the user picks, appended to the pane after what is there (the run's own report).
#pragma once

namespace tav {

void ShowAgreement();

}  // namespace tav
