// Typed-line entry fed any keys from any place on the screen: each line returned is at most 255
// bytes, the cursor stays on the screen, and only Ctrl-C ends the entry otherwise than Enter.
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "services/base/program_end.h"
#include "services/console/console.h"
#include "services/console/headless_backend.h"
#include "services/console/keys.h"
#include "services/console/line_entry.h"

namespace coursh::fuzz {
namespace {

// Bytes as keys: a byte 0 and the next byte are an extended key, any other byte a character.
std::vector<Key> keysOf(std::string_view bytes) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0' && i + 1 < bytes.size()) {
      keys.push_back(extendedKey(static_cast<unsigned char>(bytes[++i])));
      continue;
    }
    keys.push_back(characterKey(bytes[i]));
  }
  return keys;
}

}  // namespace

void fuzzLineEntry(std::string_view bytes) {
  if (bytes.size() < 2) return;
  HeadlessBackend backend(keysOf(bytes.substr(2)));
  Console console(backend);
  console.moveCursor(static_cast<unsigned char>(bytes[0]) % 25 + 1,
                     static_cast<unsigned char>(bytes[1]) % 80 + 1);
  try {
    for (;;) {
      std::string line = readTypedLine(console, "? ");
      check(line.size() <= kMaxTypedLine, "a typed line is at most 255 bytes");
      Screen& screen = console.screen();
      check(screen.cursorRow() >= 1 && screen.cursorRow() <= kScreenRows, "cursor row");
      check(screen.cursorColumn() >= 1 && screen.cursorColumn() <= kScreenColumns + 1,
            "cursor column");
    }
  } catch (const ProgramEnd&) {
    // The keys ran out.
  } catch (const FatalError& error) {
    check(error.isBreak, "typed-line entry fails only with a break");
  }
}

}  // namespace coursh::fuzz
