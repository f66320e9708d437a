// SPDX-License-Identifier: Apache-2.0
// Conversions of a bound column's buffer into the getters' value forms. Shared by the typed
// getters, the display text and the catalog; none of them records or traces anything except
// the "not supported" lines.
#pragma once

#include <cstdint>
#include <string>

#include "core/state.h"

namespace odx {

std::string ColumnStr(const Column& c);
int32_t ColumnSInt(const Column& c);
uint32_t ColumnUInt(const Column& c);
double ColumnFloat(const Column& c);
std::string ColumnBInt(const Column& c);
std::string ColumnText(const Column& c);  // display text of one column (bound or not)
std::string LimitText(std::string text);  // option 60 with "..." at the end

}  // namespace odx
