// SPDX-License-Identifier: Apache-2.0
// The digest calib keeps of a trained essay's bytes: the published SHA-256 values, the block
// boundaries, and bytes of every value.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "training/essay_digest.h"

using tav::EssayDigest;

// Compares digests with known answers for an empty input, short ones and a million bytes, then
// checks that changes of length or of a single bit give a different digest.
TEST(EssayDigest, KnownValues) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [bytes, digest] : cases) EXPECT_EQ(EssayDigest(bytes), digest) << bytes.size();
}

TEST(EssayDigest, EveryLengthAroundABlockAndEveryByteCounts) {
    std::set<std::string> seen;
    // SHA-256 works in 64-byte blocks and pads the last one, so lengths 50 to 130 cross the ends
    // of the first two blocks. All 81 digests must differ.
    for (size_t n = 50; n <= 130; ++n) seen.insert(EssayDigest(std::string(n, 'x')));
    EXPECT_EQ(seen.size(), 81u);
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
    const std::string whole = EssayDigest(bytes);
    EXPECT_EQ(whole.size(), 64u);
    // Flips one bit of one byte, well past the first block.
    bytes[200] ^= 1;
    EXPECT_NE(EssayDigest(bytes), whole);
}
