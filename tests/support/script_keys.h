// Every key of a command line's key scripts, in order, for tests that compare them whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "services/console/key_tokens.h"
#include "support/key_values.h"

namespace coursh {

// Reads the scripts to their end: call it once per parsed command line.
inline std::vector<Key> scriptKeys(const CommandLine& line) {
  std::vector<Key> keys;
  for (const std::shared_ptr<KeyScriptSource>& script : line.keyScripts) {
    KeyScriptReader reader(script);
    for (Key key; reader.next(key);) keys.push_back(key);
  }
  return keys;
}

}  // namespace coursh
