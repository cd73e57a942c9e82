// A text file as the text reader holds and pages it: the first 217 lines are shown, the rest
// never. A page ends at a "/page" line or after 22 lines, so a "/page" that stands at the top of
// a page shows the learner a page with nothing on it: the check pages with PgDn as a learner
// would, through the reader's own paging.
#include <string>

#include "check/course_walk.h"
#include "check/shown_text_check.h"
#include "course/text_pages.h"

namespace coursh {
namespace {

void checkEmptyPages(CourseWalk& walk, const std::string& name, TextPage page) {
  page.topLine = 0;
  bool afterFullPage = false;
  while (page.topLine < page.lineCount) {
    page.stopRow = pageStopRow(page);
    const int first = page.topLine + 1;
    if (page.stopRow == 1 && first <= page.lineCount &&
        page.textLines[static_cast<std::size_t>(first)] == kPageBreak) {
      walk.report.warning(walk.placeIn(name, first),
                          afterFullPage
                              ? "\"/page\" right after a full page of 22 lines gives an empty page"
                              : "\"/page\" at the top of a page gives an empty page");
    }
    afterFullPage = page.stopRow == kPageRows && !endsPage(page, page.topLine + kPageRows);
    turnPage(page, PageTurn::PageDown);
    if (page.topLine <= first - 1) break;
  }
}

}  // namespace

void checkTextFile(CourseWalk& walk, const std::string& name, const SourcePlace& from) {
  const std::optional<std::string> bytes = walk.readFile(FileRole::Text, name, from);
  if (!bytes) return;
  MemoryLines source(*bytes);
  const TextPage page = readTextFile(source).content;
  const int held = std::min(page.linesInFile, kMaxTextLines);
  ShownTextCheck shown(walk, name);
  for (int n = 1; n <= held; ++n) shown.line(n, page.textLines[static_cast<std::size_t>(n)]);
  checkEmptyPages(walk, name, page);
  if (page.linesInFile > kMaxTextLines) {
    walk.report.warning(walk.placeIn(name, kMaxTextLines + 1),
                        "text lines after the 217th are not shown");
  }
}

}  // namespace coursh
