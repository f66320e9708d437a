// SPDX-License-Identifier: Apache-2.0
// The number of words of every trained essay, counted as scoring counts an essay's words, so
// that an essay far shorter or longer than anything the model learned from can be flagged.
#pragma once

#include <cstdint>
#include <vector>

namespace tav {

// Over the open project's essays whose words were trained, in the token table of the current
// scoring options; files that cannot be read any more are passed over. False when the
// database could not list them.
bool TrainingEssayWords(std::vector<int64_t>& words);

}  // namespace tav
