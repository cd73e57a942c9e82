// The book's reading order: the course's files as a tree, each under the file that first reaches
// it going out from the subject file (the start Action, the function keys, then each file's ways
// in the order the file gives them), read depth first. Contents, Next, Prev and Up follow it, and
// so does the single page.
#pragma once

#include <cstddef>
#include <vector>

#include "book/course_map.h"

namespace coursh {

inline constexpr std::size_t kNoWay = static_cast<std::size_t>(-1);

struct ReadingOrder {
  // Every file once, the subject file first; a file no way reaches comes at the end.
  std::vector<std::size_t> files;
  // For each file: its place in `files`, the file it is first reached from (itself for the
  // subject file and a file no way reaches), the way it is first reached by, and its depth.
  std::vector<std::size_t> place;
  std::vector<std::size_t> up;
  std::vector<std::size_t> upWay;
  std::vector<int> depth;
};

ReadingOrder readingOrder(const CourseMap& map);

}  // namespace coursh
