// The lines of a file that the learner reads, looked at for how they will show. Without
// "encoding utf-8" in the subject file, text that looks like UTF-8 (which shows as code page 437
// characters); with it, bytes that are not UTF-8 and characters that code page 437 cannot draw,
// both shown as "?". Each finding once a file, at the first line that has it.
#pragma once

#include <string>
#include <string_view>

#include "check/course_walk.h"

namespace coursh {

class ShownTextCheck {
 public:
  ShownTextCheck(CourseWalk& walk, const std::string& name);
  void line(int number, std::string_view text);

 private:
  void warn(bool& once, int number, std::string message);

  CourseWalk& walk_;
  std::string shownName_;
  bool utf8_;
  bool looksLikeUtf8_ = false;
  bool notUtf8_ = false;
  bool noGlyph_ = false;
};

}  // namespace coursh
