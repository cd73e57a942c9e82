// The key tokens of --keys and --keys-file: "a", "comma", "Enter", "F8", "Shift-F1", "Ctrl-Left",
// "Alt-X", "text:WORDS", "TOKEN*N" ..., each turned into keys in console form.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

// Reads a key script a token at a time and hands out its keys one by one, so that a script of any
// length takes the memory of one token. Tokens are separated by commas or new lines.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(std::shared_ptr<std::istream> in);

  // The next key of the script; false at its end, or at an unknown token (error() names it).
  bool next(std::string& key);
  const std::string& error() const { return error_; }

 private:
  bool readToken(std::string& token);

  std::shared_ptr<std::istream> in_;
  // The keys of the token being handed out, how far, and how many repeats are still to come.
  std::vector<std::string> tokenKeys_;
  std::size_t at_ = 0;
  long repeatsLeft_ = 0;
  std::string error_;
};

// Reads the whole script without keeping its keys: empty when every token is understood,
// otherwise the usage error that names the first one that is not.
std::string checkKeyScript(std::istream& in);

struct KeyScript {
  std::vector<std::string> keys;
  // Empty when every token was understood; otherwise names the first unknown token.
  std::string error;
};

// Tokens separated by commas or new lines.
KeyScript parseKeyScript(std::string_view tokens);

}  // namespace coursh
