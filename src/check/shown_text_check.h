// The lines of a file that the learner reads, looked at for how they will show. Without
// "encoding utf-8" in the subject file, text that looks like UTF-8 (which shows as code page 437
// characters); with it, bytes that are not UTF-8 and characters that code page 437 cannot draw,
// both shown as "?". Text that looks like UTF-8 is named once a file, at the first line that has
// it; every character shown as "?" at its line, the first few of a file, then how many more.
#pragma once

#include <string>
#include <string_view>

#include "check/course_walk.h"

namespace coursh {

class ShownTextCheck {
 public:
  ShownTextCheck(CourseWalk& walk, const std::string& name);
  // Names how many characters shown as "?" were not named one by one.
  ~ShownTextCheck();
  ShownTextCheck(const ShownTextCheck&) = delete;
  ShownTextCheck& operator=(const ShownTextCheck&) = delete;
  void line(int number, std::string_view text);

 private:
  void warn(bool& once, int number, std::string message);
  void questionMark(int number, std::string message);

  CourseWalk& walk_;
  std::string shownName_;
  bool utf8_;
  bool looksLikeUtf8_ = false;
  // The characters shown as "?" so far, and the line of the first not named.
  int questionMarks_ = 0;
  int firstUnnamedLine_ = 0;
};

}  // namespace coursh
