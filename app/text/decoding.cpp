// SPDX-License-Identifier: Apache-2.0
#include "text/decoding.h"

#include <iconv.h>

#include <cerrno>

#include "text/utf8.h"

namespace tav {

namespace {

// Turns bytes of uncertain encoding into valid UTF-8. DecodeToUtf8 picks the source encoding from
// a byte-order mark, then from a validity test, and last from the caller's legacy name. Only the
// UTF-16 and legacy paths go through iconv, wrapped in this class so that the descriptor is closed
// on every return. Marked UTF-8 and iconv's output are both repaired by ValidUtf8 where needed.
class Converter {
  public:
    explicit Converter(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {}
    ~Converter() {
        if (Usable()) iconv_close(cd_);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // iconv_open reports failure as -1 cast to the handle type, not as null.
    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of bytes; `unit` bytes are skipped (and U+FFFD written) where a sequence is
    // invalid or incomplete.
    void Convert(std::string_view bytes, std::size_t unit, std::string& out) {
        char buffer[16384];
        char* in = const_cast<char*>(bytes.data());
        std::size_t left = bytes.size();
        while (left > 0) {
            char* to = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t rc = iconv(cd_, &in, &left, &to, &room);
            out.append(buffer, static_cast<std::size_t>(to - buffer));
            // E2BIG only means the buffer is full: iconv has already moved in and left past what
            // it converted, so the next round goes on from there.
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ or EINVAL: a byte the encoding does not define, or a cut sequence.
            out += "\xEF\xBF\xBD";
            // Skipping two bytes in UTF-16 keeps the following units aligned; a lone last byte is
            // skipped as one, so left cannot wrap below zero.
            const std::size_t skip = left < unit ? left : unit;
            in += skip;
            left -= skip;
            // Puts the descriptor back in its initial shift state, so a broken sequence does not
            // affect what follows.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
    }

  private:
    iconv_t cd_;
};

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8Length(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : Utf8Length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, since the next one may start a valid character.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool IsKnownEncoding(const std::string& encoding) {
    return !encoding.empty() && Converter(encoding).Usable();
}

bool DecodeToUtf8(std::string_view bytes, const std::string& legacyEncoding, std::string& text,
                  std::string* why) {
    text.clear();
    std::string from;
    std::size_t unit = 1;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        text = ValidUtf8(bytes.substr(3));
        return true;
    } else if (bytes.substr(0, 2) == "\xFF\xFE") {
        // With the byte order named outright, iconv would keep the mark as a U+FEFF character, so
        // it is taken off first.
        bytes.remove_prefix(2);
        from = "UTF-16LE";
        unit = 2;
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        bytes.remove_prefix(2);
        from = "UTF-16BE";
        unit = 2;
    } else if (IsValidUtf8(bytes)) {
        // Empty input also ends here, as an empty text and true.
        text.assign(bytes);
        return true;
    } else {
        from = legacyEncoding;
    }
    Converter converter(from);
    if (!converter.Usable()) {
        if (why) *why = "the encoding " + from + " is unknown";
        return false;
    }
    text.reserve(bytes.size() + bytes.size() / 8);
    converter.Convert(bytes, unit, text);
    // A converter may pass on what is not UTF-8 (glibc's takes sequences beyond Unicode).
    if (!IsValidUtf8(text)) text = ValidUtf8(text);
    return true;
}

}  // namespace tav
