// SPDX-License-Identifier: Apache-2.0
// A small JSON writer for output that scripts read: objects, arrays, strings, numbers, booleans
// and null, indented two blanks per level. Strings are escaped; bytes that are not UTF-8 are
// taken as Latin-1, so the document is always valid UTF-8. A number that is not finite is
// written as null, since JSON has no NaN or infinity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The key of the next value inside an object.
    JsonWriter& Key(std::string_view key);

    JsonWriter& String(std::string_view text);
    JsonWriter& Number(double value);
    JsonWriter& Number(std::optional<double> value);  // null when empty
    JsonWriter& Integer(int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // The document, ending in a line feed, once every object and array is closed.
    std::string Text() const { return out_ + "\n"; }

  private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);

    std::string out_;
    std::vector<bool> empty_;  // per open object or array: nothing written in it yet
    bool afterKey_ = false;
};

// The text as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace tav
