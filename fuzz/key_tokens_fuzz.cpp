// The key tokens and the command line over any bytes: either understood or a usage error that
// names what was wrong; every key understood is one a console delivers.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_targets.h"
#include "services/console/key_tokens.h"
#include "services/console/keys.h"
#include "support/script_keys.h"

namespace coursh::fuzz {
namespace {

void checkKeys(const std::vector<Key>& keys) {
  for (const Key& key : keys) {
    check(key.code >= 0 && key.code <= 255, "a key is a byte or a scan code");
  }
}

// Arguments are the pieces between bytes 0, as a program receives them.
std::vector<std::string> argumentsOf(std::string_view bytes) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t end = 0; end <= bytes.size(); ++end) {
    if (end == bytes.size() || bytes[end] == '\0') {
      arguments.emplace_back(bytes.substr(start, end - start));
      start = end + 1;
    }
  }
  return arguments;
}

}  // namespace

void fuzzKeyTokens(std::string_view bytes) {
  KeyScript script = parseKeyScript(bytes);
  if (script.error.empty()) checkKeys(script.keys);

  CommandLine options = parseCommandLine(argumentsOf(bytes));
  if (options.error.empty()) checkKeys(scriptKeys(options));
}

}  // namespace coursh::fuzz
