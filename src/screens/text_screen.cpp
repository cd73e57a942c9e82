// Drawing a page of a text. Each line goes through the screen model's own writing rules, so a
// line wider than 80 columns wraps and a line end on row 24 scrolls, as on the learner's screen.
#include "screens/text_screen.h"

#include <optional>
#include <string>

#include "course/shown_text.h"
#include "services/console/screen.h"

namespace coursh {

TextLook textLookOf(const CourseLook& look, bool prompt) {
  const ColorScheme& colors = look.colors;
  return {colors.textForeground,
          colors.textBackground,
          colors.textPromptForeground,
          look.noColor,
          look.utf8,
          prompt};
}

void drawTextPage(Screen& screen, TextPage& page, const TextLook& look) {
  screen.setColors(look.foreground, look.background);
  screen.clearScreen();
  page.stopRow = pageStopRow(page);
  for (int n = page.topLine + 1; n < page.topLine + 1 + kPageRows && !endsPage(page, n); ++n) {
    const std::string& line = page.textLines[static_cast<std::size_t>(n)];
    const std::optional<int> colour = colourLineForeground(line);
    if (colour && !look.noColor) screen.setForeground(*colour);
    screen.writeLine(shownBytes(line, look.utf8));
    screen.setForeground(look.foreground);
  }
  if (!look.prompt) return;
  screen.moveCursor(kTextPromptRow, 1);
  screen.setForeground(look.promptForeground);
  screen.writeText(kJumpPrompt);
}

}  // namespace coursh
