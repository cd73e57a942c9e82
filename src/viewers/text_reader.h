// The text reader: one text file, 22 lines a page, "/page" breaks, "/c" colour lines, jump words.
#pragma once

namespace coursh {

struct Program;

// The lines of a text file that the reader shows; the rest are never read.
inline constexpr int kMaxTextLines = 217;

void runTextReader(Program& program);

}  // namespace coursh
