// How each byte of the screen shows on a terminal: its code page 437 glyph in UTF-8 where the
// locale is UTF-8 and the glyph takes one column, its ASCII stand-in otherwise; byte 0 is a blank.
#pragma once

#include <array>
#include <string>

namespace coursh {

struct GlyphTable {
  // The bytes each glyph is written as, and the same glyph as one wide character.
  std::array<std::string, 256> text;
  std::array<wchar_t, 256> wide{};
};

// Needs the character type of the locale set (LC_CTYPE); `utf8` says whether it is UTF-8.
GlyphTable makeGlyphTable(bool utf8);

// Whether the locale's character set, as set, is UTF-8.
bool localeIsUtf8();

}  // namespace coursh
