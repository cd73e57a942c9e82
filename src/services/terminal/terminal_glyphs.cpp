// The two glyph tables, views into the code page's own constant glyphs and stand-ins. Each
// glyph of code page 437 is a character of one column in every UTF-8 locale of the C library
// (the test of this file checks it), so no width is asked at run time.
#include "services/terminal/terminal_glyphs.h"

#include <langinfo.h>

#include <cstdint>
#include <cstring>

#include "services/base/cp437.h"

namespace coursh {
namespace {

GlyphTable makeTable(bool utf8) {
  GlyphTable table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    auto code = static_cast<std::uint8_t>(byte);
    table[byte] = utf8 ? cp437Glyph(code) : cp437AsciiGlyph(code);
  }
  return table;
}

}  // namespace

bool localeIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

const GlyphTable& glyphTable(bool utf8) {
  static const GlyphTable kUtf8 = makeTable(true);
  static const GlyphTable kAscii = makeTable(false);
  return utf8 ? kUtf8 : kAscii;
}

}  // namespace coursh
