// SPDX-License-Identifier: Apache-2.0
#include "text/json_writer.h"

#include <charconv>
#include <cmath>

#include "text/utf8.h"

namespace tav {

// Builds a JSON document in one string as the calls come in. Keys and values go through
// BeforeValue, which adds the comma, line break and indent due at that point, judged from a stack
// with one flag per open object or array. Callers must pair each Begin with its End and write a
// Key before each value of an object.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        static const char hex[] = "0123456789abcdef";
                        out += "\\u00";
                        out += hex[c >> 4];
                        out += hex[c & 0xF];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
        } else if (const std::size_t n = Utf8Length(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            AppendLatin1(out, c);
            ++i;
        }
    }
    return out + "\"";
}

void JsonWriter::BeforeValue() {
    // The key has already written the separator and indent, so its value stays on the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!empty_.empty()) {
        if (!empty_.back()) out_ += ',';
        empty_.back() = false;
        // Inside an array within an object the depth is 2, so a value starts after four blanks. At
        // the top level the stack is empty and nothing is added.
        out_ += '\n' + std::string(2 * empty_.size(), ' ');
    }
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    out_ += bracket;
    // Pushed after BeforeValue, so that the comma and indent are counted for the parent.
    empty_.push_back(true);
}

void JsonWriter::Close(char bracket) {
    const bool wasEmpty = empty_.empty() || empty_.back();
    // Popped before the indent is computed, which lines the closing bracket up with the line that
    // opened it; an empty pair stays together as {} or [].
    if (!empty_.empty()) empty_.pop_back();
    if (!wasEmpty) out_ += '\n' + std::string(2 * empty_.size(), ' ');
    out_ += bracket;
}

JsonWriter& JsonWriter::BeginObject() {
    Open('{');
    return *this;
}
JsonWriter& JsonWriter::EndObject() {
    Close('}');
    return *this;
}
JsonWriter& JsonWriter::BeginArray() {
    Open('[');
    return *this;
}
JsonWriter& JsonWriter::EndArray() {
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    out_ += JsonString(key) + ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    out_ += JsonString(text);
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    // Must come before BeforeValue: Null calls it itself, and a second call would add a stray
    // comma.
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    // The shortest text that reads back as the same double.
    char text[32];
    // to_chars ignores the locale and writes no terminating zero, hence the append up to
    // result.ptr. The longest shortest-form double takes 24 characters.
    const auto result = std::to_chars(text, text + sizeof text, value);
    out_.append(text, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::Number(std::optional<double> value) {
    return value ? Number(*value) : Null();
}

JsonWriter& JsonWriter::Integer(int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

}  // namespace tav
