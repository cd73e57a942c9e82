// Drawing the jump-word box, step by step as the box is specified to draw itself, scroll included.
#include "screens/jump_box.h"

#include <string>

#include "screens/titled_rule.h"
#include "services/console/keys.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

// The title rule is drawn on row 22 - n for n entries, the entries from row 24 - n on.
constexpr int kBoxBaseRow = 22;
constexpr int kBlankedRows = 3;
constexpr int kMessageRow = 25;
constexpr std::string_view kBoxTitle = " JUMP WORDS ";

}  // namespace

void drawJumpBox(Screen& screen, const JumpBox& box, const CourseLook& look) {
  const ColorScheme& colors = look.colors;
  const int n = box.entryCount;
  const int top = kBoxBaseRow - n;
  const std::string blanks(kScreenColumns, ' ');
  const std::string nulls(kScreenColumns, '\0');
  screen.setColors(colors.jumpForeground, colors.jumpBackground);
  screen.moveCursor(top, 1);
  for (int i = 0; i < kBlankedRows; ++i) screen.writeLine(blanks);
  screen.moveCursor(kMessageRow, 1);
  screen.writeText(blanks);
  screen.moveCursor(top, 1);
  screen.writeLine(titledRule(kBoxTitle));
  screen.moveCursor(top + 2, 1);
  for (int j = 1; j <= n; ++j) screen.writeLine(nulls);
  screen.moveCursor(top + 2, 1);
  for (int j = 1; j <= n; ++j) {
    // The label is an item of its own: one too long for the row goes to the next.
    screen.writeText(std::string(1, entryLetter(j)) + " - ");
    writeAuthorLine(screen, look, box.entries[j].label);
  }
  screen.setForeground(colors.jumpMessageForeground);
  screen.writeLine(nulls);
  screen.moveCursor(kMessageRow, 1);
  screen.writeText(kJumpBoxMessage);
}

}  // namespace coursh
