// How each byte of the screen shows on a terminal: its code page 437 glyph in UTF-8 where the
// locale is UTF-8, its ASCII stand-in otherwise; byte 0 is a blank. Every glyph is one column
// wide, and the tables are constant: nothing is made or allocated when a terminal opens.
#pragma once

#include <array>
#include <string_view>

namespace coursh {

// The bytes each screen byte is written as.
using GlyphTable = std::array<std::string_view, 256>;

// The table for a UTF-8 locale or for any other.
const GlyphTable& glyphTable(bool utf8);

// Whether the locale that the environment names for characters (LC_ALL, else LC_CTYPE, else LANG,
// the first that is set and not empty) is of UTF-8: "C.UTF-8", "en_GB.utf8", "de_DE.UTF-8@euro".
// The locale itself is never loaded: nothing else of it is wanted.
bool localeIsUtf8();
bool localeNameIsUtf8(std::string_view name);

}  // namespace coursh
