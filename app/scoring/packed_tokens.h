// SPDX-License-Identifier: Apache-2.0
// An essay's tokens of one kind packed into one block of bytes: what a set run holds for the
// essays it has read ahead, at about the size of their text instead of a string per token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class PackedTokens {
  public:
    PackedTokens() = default;
    explicit PackedTokens(const std::vector<std::string>& tokens) {
        std::size_t bytes = 0;
        for (const std::string& t : tokens) bytes += t.size();
        bytes_.reserve(bytes);
        ends_.reserve(tokens.size());
        for (const std::string& t : tokens) {
            bytes_ += t;
            ends_.push_back(static_cast<uint32_t>(bytes_.size()));
        }
    }
    // Whether tokens of `bytes` bytes in all can be packed (the ends are 32-bit).
    static bool Fits(std::size_t bytes) { return bytes <= UINT32_MAX; }
    // The memory the tokens take.
    std::size_t Bytes() const { return bytes_.capacity() + ends_.capacity() * sizeof(uint32_t); }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t from = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(from, ends_[i] - from);
    }

  private:
    std::string bytes_;
    std::vector<uint32_t> ends_;
};

}  // namespace tav
