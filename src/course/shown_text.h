// The author's text as the screen is given it. A course of code page 437 shows its bytes as they
// are; a course of UTF-8 shows each character as the byte of code page 437 that draws it, or "?".
// Pure, for every screen of a run and for the course book, which must draw what the learner sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace coursh {

// The byte a character of a UTF-8 course is shown as; none ("?") for a character that code page
// 437 cannot draw, or can draw only with a byte that the console takes as a control.
std::optional<std::uint8_t> shownByteOf(char32_t point);

// The bytes the console is given for a line of the author's; `utf8`: the course's text is UTF-8.
std::string shownBytes(std::string_view text, bool utf8);

}  // namespace coursh
