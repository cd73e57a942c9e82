// What becomes of each key on a real terminal before a screen sees it: pasted text is typed only
// where a line is typed, keys that come while the screen cannot be seen ring the bell (but F10
// leaves), and Ctrl-Z suspends everywhere but in typed-line entry (or rings the bell where
// suspending is not allowed).
#include "services/terminal/interactive_backend.h"

#include <gtest/gtest.h>

namespace coursh {
namespace {

TEST(KeyVerdictTest, PasteCtrlZAndAScreenNotSeen) {
  const TerminalKey letter{characterKey('a'), false};
  const TerminalKey pasted{characterKey('a'), true};
  const TerminalKey ctrlZ{characterKey('\x1a'), false};
  const TerminalKey pastedCtrlZ{characterKey('\x1a'), true};
  const TerminalKey f10{extendedKey(kScanF10), false};
  const TerminalKey pastedF10{extendedKey(kScanF10), true};
  const KeyContext onAMenu{false, true, true};
  const KeyContext typingALine{true, true, true};
  const KeyContext tooSmall{false, false, true};
  const KeyContext typingTooSmall{true, false, true};
  const KeyContext secure{false, true, false};
  struct Case {
    const char* name;
    TerminalKey key;
    KeyContext context;
    KeyVerdict verdict;
  };
  const Case cases[] = {
      {"a typed key", letter, onAMenu, KeyVerdict::kDeliver},
      {"a pasted key on a menu", pasted, onAMenu, KeyVerdict::kDrop},
      {"a pasted key in a typed line", pasted, typingALine, KeyVerdict::kDeliver},
      {"a key while too small", letter, tooSmall, KeyVerdict::kRefuse},
      {"a typed line's key while too small", letter, typingTooSmall, KeyVerdict::kRefuse},
      {"a paste while too small", pasted, typingTooSmall, KeyVerdict::kDrop},
      {"Ctrl-Z", ctrlZ, onAMenu, KeyVerdict::kSuspend},
      {"Ctrl-Z in a typed line", ctrlZ, typingALine, KeyVerdict::kDeliver},
      {"Ctrl-Z where it may not suspend", ctrlZ, secure, KeyVerdict::kRefuse},
      {"Ctrl-Z while too small", ctrlZ, tooSmall, KeyVerdict::kRefuse},
      {"a pasted Ctrl-Z byte", pastedCtrlZ, onAMenu, KeyVerdict::kDrop},
      {"F10 while too small", f10, tooSmall, KeyVerdict::kLeave},
      {"F10 in a typed line while too small", f10, typingTooSmall, KeyVerdict::kLeave},
      {"F10 on a menu", f10, onAMenu, KeyVerdict::kDeliver},
      {"F10's bytes pasted while too small", pastedF10, tooSmall, KeyVerdict::kDrop},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(judgeKey(c.key, c.context), c.verdict) << c.name;
  }
}

}  // namespace
}  // namespace coursh
