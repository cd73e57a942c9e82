// The key tokens of --keys and --keys-file: "a", "comma", "Enter", "F8", "Shift-F1", "Ctrl-Left",
// "Alt-X", "text:WORDS", "TOKEN*N" ..., each turned into the console's keys.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/console/keys.h"

namespace coursh {

// The bytes of a key script: the text of --keys, or the file of --keys-file read through a buffer
// of the C library (no C++ streams: the learner's program carries none of their code).
class KeyScriptSource {
 public:
  static std::shared_ptr<KeyScriptSource> ofText(std::string text);
  // Null when the file cannot be opened. A file that is not a regular one (a pipe) is read whole
  // now, since it cannot be read twice.
  static std::shared_ptr<KeyScriptSource> ofFile(const std::string& path);
  explicit KeyScriptSource(std::string text) : text_(std::move(text)) {}
  explicit KeyScriptSource(std::FILE* file) : file_(file) {}
  ~KeyScriptSource();
  KeyScriptSource(const KeyScriptSource&) = delete;
  KeyScriptSource& operator=(const KeyScriptSource&) = delete;

  // The next byte, or EOF at the end.
  int get();
  // Back to the first byte.
  void rewind();

 private:
  std::string text_;
  std::size_t at_ = 0;
  std::FILE* file_ = nullptr;
};

// Reads a key script a token at a time and hands out its keys one by one, so that a script of any
// length takes the memory of one token. Tokens are separated by commas or new lines.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(std::shared_ptr<KeyScriptSource> in);

  // The next key of the script; false at its end, or at an unknown token (error() names it).
  bool next(Key& key);
  const std::string& error() const { return error_; }

 private:
  bool readToken(std::string& token);

  std::shared_ptr<KeyScriptSource> in_;
  // The keys of the token being handed out, how far, and how many repeats are still to come.
  std::vector<Key> tokenKeys_;
  std::size_t at_ = 0;
  long repeatsLeft_ = 0;
  std::string error_;
};

// Reads the whole script without keeping its keys, then rewinds it: empty when every token is
// understood, otherwise the usage error that names the first one that is not.
std::string checkKeyScript(const std::shared_ptr<KeyScriptSource>& in);

struct KeyScript {
  std::vector<Key> keys;
  // Empty when every token was understood; otherwise names the first unknown token.
  std::string error;
};

// Tokens separated by commas or new lines.
KeyScript parseKeyScript(std::string_view tokens);

}  // namespace coursh
