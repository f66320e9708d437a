// SPDX-License-Identifier: Apache-2.0
#include "text/version.h"

#include <cstdio>

namespace tav {

// Hands out the version set at build time and formats local times; IsoTimeNow reads the clock and
// leaves the formatting to IsoTimeText.
const char* ProgramVersion() {
    return TAVOLIN_VERSION;
}

std::string IsoTimeText(const std::tm& local) {
    char text[40];
    std::tm copy = local;
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &copy) == 0) return {};
    // strftime gives "+0100"; ISO 8601's extended form wants "+01:00".
    const std::string iso = text;
    // Text shorter than an offset like "+0100" is returned unsplit.
    if (iso.size() < 5) return iso;
    return iso.substr(0, iso.size() - 2) + ":" + iso.substr(iso.size() - 2);
}

std::string IsoTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return IsoTimeText(local);
}

}  // namespace tav
