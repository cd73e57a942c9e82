// The screen of a headless run as files: --screen (25 rows of UTF-8, byte 0 a blank, trailing
// blanks removed) and --attrs (25 lines of 80 two-digit hex attributes).
#pragma once

#include <string>

namespace coursh {

class Screen;

std::string screenText(const Screen& screen);
// One row (1..25) as UTF-8, trailing blanks removed.
std::string screenRowText(const Screen& screen, int row);
std::string screenAttributes(const Screen& screen);

}  // namespace coursh
