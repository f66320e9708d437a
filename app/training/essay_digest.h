// SPDX-License-Identifier: Apache-2.0
// The digest that calib keeps of each trained essay's bytes, so that untraining can tell an
// essay edited since it was trained (whose tokens it would subtract wrongly) from the one that
// was counted. SHA-256, written as 64 lower-case hexadecimal digits.
#pragma once

#include <string>

namespace tav {

std::string EssayDigest(const std::string& bytes);

}  // namespace tav
