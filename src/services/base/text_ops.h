// Text operations shared by every part of the program: positions count from 1, taking more than
// a text has yields what there is, and a bad position stops with "Illegal function call".
#pragma once

#include <string>
#include <string_view>

namespace coursh {

// The number at the start of a text, rounded half to even; "Overflow" outside -32768..32767.
int numberFromText(std::string_view text);

// Only A to Z change; every other byte stays.
std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);

// `count` bytes from position `start` (from 1); start below 1 or a negative count is refused.
std::string midText(std::string_view text, int start, int count);
// From position `start` to the end.
std::string midText(std::string_view text, int start);

}  // namespace coursh
