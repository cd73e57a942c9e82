// A text file as the text reader holds it, and its paging: at most 217 lines shown, then an empty
// line and the bottom line; a page shows 22 lines and ends early at a "/page" line; "/cN/" lines
// colour themselves. The reader draws and pages with these; the checker finds empty pages.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "course/line_source.h"
#include "course/read_result.h"

namespace coursh {

// The lines of a text file that the reader shows; the rest are never read.
inline constexpr int kMaxTextLines = 217;
// A page shows this many lines at most, and ends early at a line that is exactly kPageBreak.
inline constexpr int kPageRows = 22;
inline constexpr std::string_view kPageBreak = "/page";
inline constexpr std::string_view kColourPrefix = "/c";
inline constexpr std::string_view kBottomLine =
    " ----------------bottom of file - press 'ESC' to exit text reader------------";

struct TextPage {
  // Lines 0 to lineCount; line 0 is always empty, line N is line N of the file, then the empty
  // line and the bottom line.
  std::vector<std::string> textLines;
  int lineCount = 0;
  // Lines of the file read (the 218th of a longer file is read and not kept).
  int linesInFile = 0;
  // Lines above the screen.
  int topLine = 0;
  // The row at which drawing stopped; the step of page-down.
  int stopRow = kPageRows;
};

// The 218th line of a long file is read and then stands for the empty line; nothing after it
// is read.
ReadResult<TextPage> readTextFile(LineSource& lines);

// Whether line `n` ends the page before it is drawn: a "/page" line, or past the bottom line.
bool endsPage(const TextPage& page, int n);

// The row at which drawing the page from topLine + 1 stops: a full page shows kPageRows lines.
int pageStopRow(const TextPage& page);

// The foreground a "/cN/" colour line sets for itself, if any: the two tests are independent, so
// "/c1//" ends in colour 0 and "/c12/" in colour 2.
std::optional<int> colourLineForeground(std::string_view line);

// The pages a learner turns to with PgDn from the first, each once, up to the one that shows the
// bottom line (a further PgDn would show it again as End does): `show` gets each with topLine
// and stopRow set. The tools that show every page of a text walk them with this.
void forEachPage(TextPage page, const std::function<void(const TextPage&)>& show);

// The paging moves of the keys: PgDn (and Enter), PgUp, Home, End, Up, Down.
enum class PageTurn { PageDown, PageUp, Home, End, LineUp, LineDown };

// The paging rules in their order; a rule that continues as End or PgUp hands the move on to the
// rules after it, so PgDn past the end shows what End shows.
void turnPage(TextPage& page, PageTurn turn);

}  // namespace coursh
