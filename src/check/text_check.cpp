// A text file as the text reader loads it: the first 217 lines are shown, the rest never.
#include "check/course_walk.h"
#include "viewers/text_reader.h"

namespace coursh {

void checkTextFile(CourseWalk& walk, const std::string& name, const SourcePlace& from) {
  if (!walk.firstVisit(FileRole::Text, name)) return;
  auto lines = walk.readLines(FileRole::Text, name, from);
  if (!lines) return;
  if (lines->size() > static_cast<std::size_t>(kMaxTextLines)) {
    walk.report.warning(walk.placeIn(name, kMaxTextLines + 1),
                        "text lines after the 217th are not shown");
  }
}

}  // namespace coursh
