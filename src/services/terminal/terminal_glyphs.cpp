// The two glyph tables, views into the code page's own constant glyphs and stand-ins. Each
// glyph of code page 437 is a character of one column in every UTF-8 locale of the C library
// (the test of this file checks it), so no width is asked at run time, and no locale is loaded.
#include "services/terminal/terminal_glyphs.h"

#include <cstdint>
#include <cstdlib>
#include <string>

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

bool localeNameIsUtf8(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string plain;
  for (char c : codeset) {
    if (c != '-') plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return plain == "utf8";
}

bool localeIsUtf8() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return localeNameIsUtf8(value);
  }
  return false;
}

const GlyphTable& glyphTable(bool utf8) {
  static const GlyphTable kUtf8 = makeTable(true);
  static const GlyphTable kAscii = makeTable(false);
  return utf8 ? kUtf8 : kAscii;
}

}  // namespace coursh
