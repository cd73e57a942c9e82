// Text from the author's files on its way to the screen. A course of code page 437 shows its
// bytes as they are; a course of UTF-8 shows each character as the byte of code page 437 that
// draws it, or "?". Only what is shown is converted: file names and log records keep the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "program/program_state.h"

namespace coursh {

// The byte a character of a UTF-8 course is shown as; none ("?") for a character that code page
// 437 cannot draw, or can draw only with a byte that the console takes as a control.
std::optional<std::uint8_t> shownByteOf(char32_t point);

// The bytes the console is given for a line of the author's.
std::string shownText(const ProgramState& state, std::string_view text);

// writeText and writeLine of the console, for the author's text.
void writeAuthorText(Program& program, std::string_view text);
void writeAuthorLine(Program& program, std::string_view text);

}  // namespace coursh
