// A text file as the text reader holds and pages it: the first 217 lines are shown, the rest
// never. A page ends at a "/page" line or after 22 lines, so a "/page" that stands at the top of
// a page shows the learner a page with nothing on it: the check pages with PgDn as a learner
// would, through the reader's own paging.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/course_walk.h"
#include "check/drawn_screens.h"
#include "check/shown_text_check.h"
#include "course/text_pages.h"
#include "screens/text_screen.h"
#include "services/base/ascii.h"
#include "services/base/program_end.h"
#include "services/console/screen.h"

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

// The colour lines as the reader takes them: "/c" and one digit before a "/" is one; in capitals,
// or with two digits, it is not what the author wrote.
void checkColourLine(CourseWalk& walk, const std::string& name, int n, std::string_view line) {
  if (line.size() < 3 || (line[0] != '/') || (line[1] != 'c' && line[1] != 'C')) return;
  std::size_t digits = 2;
  while (digits < line.size() && isAsciiDigit(line[digits])) ++digits;
  if (digits == 2 || digits >= line.size() || line[digits] != '/') return;
  const std::string written(line.substr(0, digits + 1));
  if (line[1] == 'C') {
    walk.report.warning(walk.placeIn(name, n),
                        quotedName(written) +
                            " in capitals is no colour line: the line shows as "
                            "written, in the text colour; write \"/c\"");
    return;
  }
  const std::optional<int> colour = colourLineForeground(line);
  if (!colour || digits == 3) return;
  walk.report.warning(walk.placeIn(name, n),
                      quotedName(written) + " gives colour " + std::to_string(*colour) +
                          ": a colour line reads one digit before its \"/\", colours 0 to 9");
}

// The rows each line of a page takes from the top of the screen: a line wider than the screen
// takes one more row for each 80 columns. Drawing stops where the page does.
std::vector<int> lineOfEachRow(const CourseWalk& walk, const TextPage& page) {
  std::vector<int> lineOfRow(kScreenRows + 1, 0);
  int row = 1;
  for (int n = page.topLine + 1; n < page.topLine + 1 + kPageRows && !endsPage(page, n); ++n) {
    const std::size_t width = shownWidth(walk, page.textLines[static_cast<std::size_t>(n)]);
    const int rows = width == 0 ? 1 : static_cast<int>((width - 1) / kScreenColumns) + 1;
    for (int i = 0; i < rows && row <= kPageRows; ++i)
      lineOfRow[static_cast<std::size_t>(row++)] = n;
  }
  return lineOfRow;
}

// Every page the learner turns to with PgDn, drawn as the reader draws it: a line whose text
// stands in the colour of the background cannot be read (a colour line's colour, or the text's).
void checkDrawnPages(CourseWalk& walk, const std::string& name, TextPage page, bool prompt) {
  const CourseLook look = checkedLook(walk);
  // The text's own colours on their background are the subject file's to answer for, so only a
  // colour line can hide a line of the page.
  if (look.colors.textForeground % 16 == look.colors.textBackground % 8) return;
  const auto first = page.textLines.begin() + 1;
  const auto last = page.textLines.begin() + std::min(page.linesInFile, kMaxTextLines) + 1;
  if (std::none_of(first, last, [](const std::string& line) {
        return colourLineForeground(line).has_value();
      })) {
    return;
  }
  const TextLook textLook = textLookOf(look, prompt);
  std::set<int> reported;
  try {
    forEachPage(page, [&](const TextPage& shown) {
      TextPage drawn = shown;
      Screen screen;
      drawTextPage(screen, drawn, textLook);
      const std::vector<int> lineOfRow = lineOfEachRow(walk, drawn);
      for (int row : unseenRows(screen)) {
        const int n = row <= kPageRows ? lineOfRow[static_cast<std::size_t>(row)] : 0;
        if (n == 0 || n > drawn.linesInFile || !reported.insert(n).second) continue;
        walk.report.warning(walk.placeIn(name, n),
                            "the line shows in the colour of the text's background: the learner "
                            "cannot see it");
      }
    });
  } catch (const FatalError&) {
    // A colour the console refuses: the subject file's finding, at its line.
  }
}

}  // namespace

void checkTextFile(CourseWalk& walk, const std::string& name, const SourcePlace& from,
                   bool prompt) {
  const std::optional<std::string> bytes = walk.readFile(FileRole::Text, name, from);
  if (!bytes) return;
  MemoryLines source(*bytes);
  const TextPage page = readTextFile(source).content;
  const int held = std::min(page.linesInFile, kMaxTextLines);
  ShownTextCheck shown(walk, name);
  for (int n = 1; n <= held; ++n) {
    const std::string& line = page.textLines[static_cast<std::size_t>(n)];
    shown.line(n, line);
    checkColourLine(walk, name, n, line);
    if (!colourLineForeground(line)) warnOfWideLine(walk, name, n, line, "the line");
  }
  checkEmptyPages(walk, name, page);
  checkDrawnPages(walk, name, page, prompt);
  if (page.linesInFile > kMaxTextLines) {
    walk.report.warning(walk.placeIn(name, kMaxTextLines + 1),
                        "text lines after the 217th are not shown");
  }
}

}  // namespace coursh
