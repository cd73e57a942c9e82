// The glyphs of code page 437: each byte as UTF-8 (byte 0 a blank), an ASCII stand-in for
// terminals whose locale is not UTF-8, and the way back from a character to its byte. Control
// bytes show as their glyphs, never as controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace coursh {

std::string_view cp437Glyph(std::uint8_t byte);
char cp437Ascii(std::uint8_t byte);
// The same stand-in as a view of constant storage.
std::string_view cp437AsciiGlyph(std::uint8_t byte);
// The byte whose glyph a character is: ASCII itself, else the one byte drawn that way, if any.
std::optional<std::uint8_t> cp437ByteOf(char32_t point);

}  // namespace coursh
