// Brings a token database made by an older version up to the current schema when a project is
// opened: columns added since are added with their defaults, nothing else changes.
#pragma once

namespace tav {

// True when the database has every current column (now or already). A database that cannot be
// changed (read-only) keeps its old form; what needs the new columns then fails on its own.
bool UpgradeStore();

}  // namespace tav
