// Keys in tests: a text as the character keys that type it, and a Key printed readably when an
// expectation about keys fails ("'a'", "char 13", "scan 66").
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "services/console/keys.h"

namespace coursh {

using Keys = std::vector<Key>;

inline Keys typedKeys(std::string_view text) {
  Keys keys;
  for (char byte : text) keys.push_back(characterKey(byte));
  return keys;
}

// GoogleTest finds this by its name.
inline void PrintTo(const Key& key, std::ostream* out) {  // NOLINT(readability-identifier-naming)
  if (key.extended) {
    *out << "scan " << key.code;
    return;
  }
  if (key.code >= 32 && key.code < 127) {
    *out << '\'' << static_cast<char>(key.code) << '\'';
    return;
  }
  *out << "char " << key.code;
}

}  // namespace coursh
