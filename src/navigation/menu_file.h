// The menu file as the menu screen reads it (course/menu_reader.h holds the reading): two title
// lines, then up to 16 pairs of a label line and an action line.
#pragma once

#include "course/menu_reader.h"

namespace coursh {

struct Program;

// Reads `menuFile` into `menu`. A file that ends before its second title line or right after a
// label fails with the file error of the read; the entries read whole until then are kept.
void loadMenuFile(Program& program, Menu& menu);

}  // namespace coursh
