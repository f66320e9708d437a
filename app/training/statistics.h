// The database statistics report: trained essays per group, token occurrences and distinct
// rows per kind and group in both tables, rare and common tokens, stop words. Read only.
#pragma once

namespace tav {

// Appends the report to the editor pane.
void DatabaseStats();

}  // namespace tav
