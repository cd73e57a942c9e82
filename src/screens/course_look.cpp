// The author's lines written onto the screen model in the course's encoding.
#include "screens/course_look.h"

#include "course/shown_text.h"
#include "services/console/screen.h"

namespace coursh {

void writeAuthorLine(Screen& screen, const CourseLook& look, std::string_view text) {
  if (!look.utf8) return screen.writeLine(text);
  screen.writeLine(shownBytes(text, true));
}

}  // namespace coursh
