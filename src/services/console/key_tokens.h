// The key tokens of --keys and --keys-file: "a", "comma", "Enter", "F8", "Shift-F1", "Ctrl-Left",
// "Alt-X", "text:WORDS", "TOKEN*N" ..., each turned into keys in console form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace coursh {

struct KeyScript {
  std::vector<std::string> keys;
  // Empty when every token was understood; otherwise names the first unknown token.
  std::string error;
};

// Tokens separated by commas or new lines.
KeyScript parseKeyScript(std::string_view tokens);

}  // namespace coursh
