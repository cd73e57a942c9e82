// The glyph table: built once when a terminal is opened, from the code page's own table and what
// the C library says of each character's width.
#include "services/terminal/terminal_glyphs.h"

#include <langinfo.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "services/base/cp437.h"

namespace coursh {

bool localeIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

GlyphTable makeGlyphTable(bool utf8) {
  GlyphTable table;
  for (std::size_t byte = 0; byte < table.text.size(); ++byte) {
    auto code = static_cast<std::uint8_t>(byte);
    char ascii = cp437Ascii(code);
    if (ascii < 32 || ascii > 126 || byte == 0) ascii = byte == 0 ? ' ' : '?';
    table.text[byte] = std::string(1, ascii);
    table.wide[byte] = static_cast<wchar_t>(static_cast<unsigned char>(ascii));
    if (!utf8 || byte == 0) continue;
    std::string_view glyph = cp437Glyph(code);
    std::mbstate_t state{};
    wchar_t wide = 0;
    std::size_t used = std::mbrtowc(&wide, glyph.data(), glyph.size(), &state);
    if (used != glyph.size() || wide == 0 || wcwidth(wide) != 1) continue;
    table.text[byte] = std::string(glyph);
    table.wide[byte] = wide;
  }
  return table;
}

}  // namespace coursh
