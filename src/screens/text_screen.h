// A page of a text drawn on the screen model exactly as the text reader shows it: the text
// colours, 22 lines from topLine + 1 up to a "/page" line or the bottom line, each colour line
// in its own colour, and the jump-word prompt on row 25. The reader draws its pages with this,
// and the course book draws the same pages with it, so the two can never show a page otherwise.
#pragma once

#include <string_view>

#include "course/text_pages.h"
#include "screens/course_look.h"

namespace coursh {

class Screen;

inline constexpr int kTextPromptRow = 25;
inline constexpr std::string_view kJumpPrompt = "PRESS --> FOR CURRENT JUMP WORDS";

// How a course's texts look: the colours of the subject file, whether colour lines keep their
// colour (not under NO_COLOR), whether the text is UTF-8, and whether this text offers jump words.
struct TextLook {
  int foreground = 7;
  int background = 0;
  int promptForeground = 7;
  bool noColor = false;
  bool utf8 = false;
  bool prompt = false;
};

// The texts' part of a course's look; `prompt`: this text offers its jump words.
TextLook textLookOf(const CourseLook& look, bool prompt);

// Clears `screen` and draws the page from page.topLine + 1; sets page.stopRow, the step of PgDn.
// The cursor is left where the last text went.
void drawTextPage(Screen& screen, TextPage& page, const TextLook& look);

}  // namespace coursh
