// The screen files of a headless run. Byte 0 and the blank look alike on the screen, so both are
// blanks here, and both are trimmed from the end of a row; the attributes are written whole.
#include "services/console/screen_dump.h"

#include <array>

#include "services/base/cp437.h"
#include "services/console/screen.h"

namespace coursh {

std::string screenRowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    text += cp437Glyph(screen.cell(row, column).byte);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string screenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    text += screenRowText(screen, row);
    text += '\n';
  }
  return text;
}

std::string screenAttributes(const Screen& screen) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      std::uint8_t attribute = screen.cell(row, column).attribute;
      text += kHexDigits[attribute >> 4];
      text += kHexDigits[attribute & 0x0F];
    }
    text += '\n';
  }
  return text;
}

}  // namespace coursh
