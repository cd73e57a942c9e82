// Reading a menu file. Action lines go through the line splitter; the labels and titles are kept
// as written.
#include "course/menu_reader.h"

#include "course/line_splitter.h"

namespace coursh {
namespace {

// An action line of fewer than two fields is an empty entry; the extra counts only on a line of
// exactly three fields.
Action entryAction(const SplitLine& split) {
  if (split.fieldCount < 2) {
    return {std::string(kEmptyEntry), std::string(kEmptyEntry), std::string(kEmptyEntry)};
  }
  return {split.fields[1], split.fields[2],
          split.fieldCount == 3 ? split.fields[3] : std::string()};
}

}  // namespace

ReadResult<Menu> readMenu(LineSource& lines) {
  ReadResult<Menu> read;
  Menu& menu = read.content;
  for (std::string* title : {&menu.title1, &menu.title2}) {
    if (lines.atEnd()) {
      read.error = pastEndOf(lines);
      return read;
    }
    *title = lines.readLine();
  }
  int n = 0;
  while (!lines.atEnd()) {
    ++n;
    MenuEntry& entry = menu.entries[n];
    entry.labelLine = lines.lineNumber();
    entry.label = lines.readLine();
    if (lines.atEnd()) {
      read.error = pastEndOf(lines);
      return read;
    }
    entry.actionText = lines.readLine();
    entry.action = entryAction(splitFields(entry.actionText));
    menu.entryCount = n;
    if (n == kMaxMenuEntries) break;
  }
  return read;
}

}  // namespace coursh
