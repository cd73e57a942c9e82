// The screen model fed any series of writes, cursor moves and colour changes: the cursor stays
// on the screen, a refused position or colour changes nothing, and the screen files hold only
// glyphs, never a control byte a terminal would act on.
#include <string>

#include "fuzz_targets.h"
#include "services/base/program_end.h"
#include "services/console/screen.h"
#include "services/console/screen_dump.h"

namespace coursh::fuzz {
namespace {

// Reads the operations one by one: a code byte, then its operands.
class Operations {
 public:
  explicit Operations(std::string_view bytes) : bytes_(bytes) {}
  bool more() const { return at_ < bytes_.size(); }
  int byte() { return more() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }
  // A length byte and that many bytes.
  std::string_view text() {
    std::size_t length = static_cast<std::size_t>(byte());
    std::string_view piece = bytes_.substr(at_, length);
    at_ += piece.size();
    return piece;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

void checkCursor(const Screen& screen) {
  check(screen.cursorRow() >= 1 && screen.cursorRow() <= kScreenRows, "cursor row on the screen");
  check(screen.cursorColumn() >= 1 && screen.cursorColumn() <= kScreenColumns + 1,
        "cursor column on the screen or pending");
}

// Refused values raise their error and leave the screen as it was.
template <typename Change>
void refusable(Screen& screen, Change change) {
  const int row = screen.cursorRow();
  const int column = screen.cursorColumn();
  const std::uint8_t attribute = screen.attribute();
  try {
    change();
  } catch (const FatalError& error) {
    check(error.message == kIllegalFunctionCall, "a refused value is an illegal function call");
    check(screen.cursorRow() == row && screen.cursorColumn() == column &&
              screen.attribute() == attribute,
          "a refused value changes nothing");
  }
}

void checkScreenFiles(const Screen& screen) {
  std::string text = screenText(screen);
  int lines = 0;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\n') ++lines;
    check(byte >= 32 || c == '\n', "the screen file holds glyphs, not control bytes");
    check(byte != 127, "no DEL in the screen file");
  }
  check(lines == kScreenRows, "the screen file has 25 lines");
  constexpr std::size_t kAttributeLine = 2 * kScreenColumns + 1;
  check(screenAttributes(screen).size() == kScreenRows * kAttributeLine,
        "the attribute file has 25 lines of 80 attributes");
}

}  // namespace

void fuzzScreen(std::string_view bytes) {
  Screen screen;
  int bells = 0;
  screen.setBellHandler([&bells] { ++bells; });
  Operations operations(bytes);
  while (operations.more()) {
    switch (operations.byte() % 8) {
      case 0:
        screen.writeText(operations.text());
        break;
      case 1:
        screen.writeLine(operations.text());
        break;
      case 2: {
        int row = operations.byte() - 2;
        int column = operations.byte() - 2;
        refusable(screen, [&] { screen.moveCursor(row, column); });
        break;
      }
      case 3: {
        int foreground = operations.byte() - 2;
        int background = operations.byte() - 2;
        refusable(screen, [&] { screen.setColors(foreground, background); });
        break;
      }
      case 4:
        screen.clearScreen();
        break;
      case 5:
        screen.writeKeepingColors(operations.text());
        break;
      case 6:
        screen.lineEnd();
        break;
      default:
        screen.beep();
        break;
    }
    checkCursor(screen);
  }
  checkScreenFiles(screen);
}

}  // namespace coursh::fuzz
