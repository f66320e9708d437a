// SPDX-License-Identifier: Apache-2.0
// What an evaluation says of the essays the model learned from: the number of words of every
// trained essay, counted as scoring counts an essay's words (so that an essay far shorter or
// longer than any of them can be flagged), and one digest of the whole set (so that a report
// names exactly which essays the model was trained on).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

struct TrainingSet {
    int64_t essays = 0;          // trained essays whose file could be read
    int64_t unreadable = 0;      // trained essays whose file is gone
    std::vector<int64_t> words;  // per readable essay
    // SHA-256 over the lines "group TAB file TAB SHA-256 of its bytes", in group and file order.
    std::string digest;
};

// Over the open project's essays whose words were trained, in the token table of the current
// scoring options. False when the database could not list them.
bool ReadTrainingSet(TrainingSet& set);

}  // namespace tav
