// A small strict JSON reader for the tests: a document parsed into values that a test walks, or a
// message saying where it stops being JSON (RFC 8259: no trailing commas, no raw control bytes in
// strings, nothing after the value).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coursh::testing {

struct JsonMember;

struct JsonValue {
  enum class Type { Null, Boolean, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  // An object's members in the order they came; a vector may hold a type completed later, a pair
  // may not.
  std::vector<JsonMember> members;

  bool has(std::string_view key) const;
  // The member or item; a missing one is a test failure that throws.
  const JsonValue& operator[](std::string_view key) const;
  const JsonValue& operator[](std::size_t index) const;
  bool isNull() const { return type == Type::Null; }
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

struct JsonParse {
  std::optional<JsonValue> value;
  std::string error;  // "at byte N: ..." when value is empty
};

JsonParse parseJson(std::string_view text);

}  // namespace coursh::testing
