// A text file as the text reader loads it: the first 217 lines are shown, the rest never. A page
// ends at a "/page" line or after 22 lines, so a "/page" that stands at the top of a page shows
// the learner a page with nothing on it.
#include <algorithm>

#include "check/course_walk.h"
#include "check/shown_text_check.h"
#include "viewers/text_reader.h"

namespace coursh {
namespace {

void checkEmptyPages(CourseWalk& walk, const std::string& name,
                     const std::vector<std::string>& lines, std::size_t held) {
  int onPage = 0;
  for (std::size_t i = 0; i < held; ++i) {
    if (lines[i] != kPageBreak) {
      if (++onPage == kPageRows) onPage = 0;
      continue;
    }
    if (onPage == 0) {
      const bool afterFullPage = i >= kPageRows && lines[i - 1] != kPageBreak;
      walk.report.warning(walk.placeIn(name, static_cast<int>(i + 1)),
                          afterFullPage
                              ? "\"/page\" right after a full page of 22 lines gives an empty page"
                              : "\"/page\" at the top of a page gives an empty page");
    }
    onPage = 0;
  }
}

}  // namespace

void checkTextFile(CourseWalk& walk, const std::string& name, const SourcePlace& from) {
  if (!walk.firstVisit(FileRole::Text, name)) return;
  auto lines = walk.readLines(FileRole::Text, name, from);
  if (!lines) return;
  const std::size_t held = std::min(lines->size(), static_cast<std::size_t>(kMaxTextLines));
  ShownTextCheck shown(walk, name);
  for (std::size_t i = 0; i < held; ++i) shown.line(static_cast<int>(i + 1), (*lines)[i]);
  checkEmptyPages(walk, name, *lines, held);
  if (lines->size() > static_cast<std::size_t>(kMaxTextLines)) {
    walk.report.warning(walk.placeIn(name, kMaxTextLines + 1),
                        "text lines after the 217th are not shown");
  }
}

}  // namespace coursh
