// SPDX-License-Identifier: Apache-2.0
#include "text/text_rules.h"

namespace tav {

// Resolves an empty encoding setting to a static default string, so that a reference can be
// returned.
const std::string& TextRules::LegacyEncoding() const {
    static const std::string fallback = kDefaultLegacyEncoding;
    return encoding.empty() ? fallback : encoding;
}

}  // namespace tav
