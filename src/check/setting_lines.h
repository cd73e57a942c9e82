// Where the subject file made each setting that is checked once the whole file is applied: what
// start-up and the screens use is the last line's, so that is the line a diagnostic names. A 0
// stands for a setting no line made.
#pragma once

#include <array>
#include <string>

#include "check/course_walk.h"
#include "course/line_splitter.h"
#include "program/subject_settings.h"

namespace coursh {

struct SettingLines {
  bool anyStart = false;
  int start = 0;
  std::array<int, kBindingKeys.size()> bindings{};
  std::array<int, kColorKeys.size()> colors{};
  std::array<int, kMenuNoteKeys.size()> notes{};
  int directory = 0;
};

// Colours the console would refuse, and those it would show otherwise than written.
void checkColors(CourseWalk& walk, const std::string& shownName, const SettingLines& lines);

// The note lines at the foot of the menus against the function keys: each key a note names must
// do something, and each key the course binds must be named.
void checkNoteLines(CourseWalk& walk, const std::string& shownName, const SettingLines& lines);

}  // namespace coursh
