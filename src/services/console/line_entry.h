// Typed-line entry: one line of at most 255 bytes typed and edited at the cursor, in overwrite or
// insert mode, returned when Enter is pressed. Ctrl-C ends the program as a break.
#pragma once

#include <string>
#include <string_view>

namespace coursh {

class Console;

inline constexpr std::size_t kMaxTypedLine = 255;

std::string readTypedLine(Console& console, std::string_view prompt);

}  // namespace coursh
