// AppendOutput: how every report reaches the editor pane.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Appends `text` at the end of the editor pane and enables Save, Save As and Print. Returns 0
// and changes nothing when `text` is empty or the pane would pass 29999 characters (its length
// plus the text's plus one). Callers put their own "\r\n" line ends into `text`.
int32_t AppendOutput(const std::string& text);

}  // namespace tav
