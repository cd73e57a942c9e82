// The text reader: one text file, 22 lines a page, "/page" breaks, "/c" colour lines, jump words.
#pragma once

#include <string_view>

namespace coursh {

struct Program;

// The lines of a text file that the reader shows; the rest are never read.
inline constexpr int kMaxTextLines = 217;
// A page shows this many lines at most, and ends early at a line that is exactly kPageBreak.
inline constexpr int kPageRows = 22;
inline constexpr std::string_view kPageBreak = "/page";

void runTextReader(Program& program);

}  // namespace coursh
