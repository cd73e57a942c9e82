// The glyphs of code page 437: each byte as UTF-8 (byte 0 a blank), and an ASCII stand-in for
// terminals whose locale is not UTF-8. Control bytes show as their glyphs, never as controls.
#pragma once

#include <cstdint>
#include <string_view>

namespace coursh {

std::string_view cp437Glyph(std::uint8_t byte);
char cp437Ascii(std::uint8_t byte);

}  // namespace coursh
