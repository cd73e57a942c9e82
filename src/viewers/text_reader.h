// The text reader: one text file, 22 lines a page, "/page" breaks, "/c" colour lines, jump words.
#pragma once

namespace coursh {

struct Program;

void runTextReader(Program& program);

}  // namespace coursh
