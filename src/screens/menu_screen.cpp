// Drawing a menu. Every line goes through the screen model's own writing rules, so a title wider
// than 80 columns wraps and pushes the entries down, as on the learner's screen.
#include "screens/menu_screen.h"

#include "services/console/keys.h"
#include "services/console/screen.h"

namespace coursh {

void drawMenuScreen(Screen& screen, const Menu& menu, const std::array<std::string, 4>& notes,
                    const CourseLook& look) {
  const ColorScheme& colors = look.colors;
  screen.setColors(colors.menuForeground, colors.menuBackground);
  screen.clearScreen();
  screen.moveCursor(kMenuFirstTitleRow, 1);
  writeAuthorLine(screen, look, menu.title1);
  writeAuthorLine(screen, look, menu.title2);
  screen.writeLine("");
  const int firstEntryRow = screen.cursorRow();
  for (int i = 1; i <= menu.entryCount; ++i) {
    // The label is an item of its own, so a long one is placed by the console's item rule.
    screen.writeText(std::string(" ") + entryLetter(i) + " - ");
    writeAuthorLine(screen, look, menu.entries[i].label);
  }
  screen.moveCursor(kMenuNotesRow, 1);
  screen.setForeground(colors.menuNotesForeground);
  for (const std::string& note : notes) writeAuthorLine(screen, look, note);
  // The terminal's cursor waits on the letter of the first entry, the first thing to choose.
  if (menu.entryCount > 0) screen.parkCursor(firstEntryRow, 2);
}

}  // namespace coursh
