// Reading a menu file. Action lines go through the line splitter; the labels and titles are kept
// as written.
#include "navigation/menu_file.h"

#include "program/line_splitter.h"

namespace coursh {
namespace {

// An action line of fewer than two fields is an empty entry; the extra counts only on a line of
// exactly three fields.
Action entryAction(const ProgramState& state) {
  if (state.fieldCount < 2) {
    return {std::string(kEmptyEntry), std::string(kEmptyEntry), std::string(kEmptyEntry)};
  }
  return {state.fields[1], state.fields[2],
          state.fieldCount == 3 ? state.fields[3] : std::string()};
}

}  // namespace

void loadMenuFile(Program& program, Menu& menu) {
  ProgramState& state = program.state;
  TextFiles& files = program.files;
  files.openForReading(state.menuFile, kContentChannel);
  menu.title1 = files.readLine(kContentChannel);
  menu.title2 = files.readLine(kContentChannel);
  int n = 0;
  while (!files.atEndOfFile(kContentChannel)) {
    ++n;
    MenuEntry& entry = menu.entries[n];
    entry.label = files.readLine(kContentChannel);
    // A file that ends after a label fails here, with the file error of the read.
    state.inputLine = files.readLine(kContentChannel);
    splitLine(program);
    entry.action = entryAction(state);
    menu.entryCount = n;
    if (n == kMaxMenuEntries) break;
  }
  files.closeChannel(kContentChannel);
}

}  // namespace coursh
