// Typed-line entry: one line of at most 255 bytes typed and edited at the cursor, in overwrite or
// insert mode, returned when Enter is pressed. Ctrl-C ends the program as a break.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace coursh {

class Console;

inline constexpr std::size_t kMaxTypedLine = 255;

// What becomes of a line that was being typed when the program ended (a signal, the input gone).
using KeepOnEnd = std::function<void(std::string_view)>;

// When the program ends while the line is typed, `keepOnEnd` gets what was typed of it (nothing
// typed, no call) before the end goes on: a learner's half-typed record is theirs to keep.
std::string readTypedLine(Console& console, std::string_view prompt,
                          const KeepOnEnd& keepOnEnd = {});

}  // namespace coursh
