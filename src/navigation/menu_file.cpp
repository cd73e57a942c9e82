// loadMenuFile: the menu screen's operation over the menu reader.
#include "navigation/menu_file.h"

#include <utility>

#include "program/program_state.h"

namespace coursh {

void loadMenuFile(Program& program, Menu& menu) {
  ChannelLines lines(program.files, program.state.menuFile, kContentChannel);
  ReadResult<Menu> read = readMenu(lines);
  menu = std::move(read.content);
  raiseReadError(read.error, program.state.menuFile);
}

}  // namespace coursh
