// SPDX-License-Identifier: Apache-2.0
// The essay digest through Nettle's SHA-256.
#include "training/essay_digest.h"

#include <nettle/sha2.h>

namespace tav {

std::string EssayDigest(const std::string& bytes) {
    sha256_ctx context;
    sha256_init(&context);
    // Nettle takes unsigned bytes; the length is passed along, so zero bytes within the essay are
    // hashed too.
    sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);

    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * sizeof digest);
    for (uint8_t byte : digest) {
        // High half first, so 0x3A becomes "3a". The bytes are unsigned, which keeps both indexes
        // within 0 to 15.
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

}  // namespace tav
