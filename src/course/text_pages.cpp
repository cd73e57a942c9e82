// The text reader's holding and paging of a text, without the screen: which lines are held,
// where each page stops, what a colour line sets, and how the paging keys move the top line.
#include "course/text_pages.h"

#include <algorithm>
#include <utility>

#include "services/base/ascii.h"

namespace coursh {
namespace {

int digitValue(char c) { return isAsciiDigit(c) ? c - '0' : 0; }

}  // namespace

ReadResult<TextPage> readTextFile(LineSource& lines) {
  ReadResult<TextPage> read;
  TextPage& page = read.content;
  page.textLines.assign(1, std::string());
  int p = 1;
  while (!lines.atEnd()) {
    std::string line = lines.readLine();
    ++page.linesInFile;
    if (p > kMaxTextLines) break;
    page.textLines.push_back(std::move(line));
    ++p;
  }
  page.textLines.emplace_back();
  page.textLines.emplace_back(kBottomLine);
  page.lineCount = p + 1;
  return read;
}

bool endsPage(const TextPage& page, int n) {
  return n > page.lineCount || page.textLines[static_cast<std::size_t>(n)] == kPageBreak;
}

int pageStopRow(const TextPage& page) {
  for (int r = 1; r <= kPageRows; ++r) {
    if (endsPage(page, page.topLine + r)) return r;
  }
  return kPageRows;
}

std::optional<int> colourLineForeground(std::string_view line) {
  std::optional<int> foreground;
  if (!line.starts_with(kColourPrefix)) return foreground;
  if (line.size() >= 4 && line[3] == '/') foreground = digitValue(line[2]);
  if (line.size() >= 5 && line[4] == '/') foreground = digitValue(line[3]);
  return foreground;
}

void forEachPage(TextPage page, const std::function<void(const TextPage&)>& show) {
  page.topLine = 0;
  for (;;) {
    page.stopRow = pageStopRow(page);
    show(page);
    if (page.topLine + page.stopRow >= page.lineCount) return;
    const int before = page.topLine;
    turnPage(page, PageTurn::PageDown);
    if (page.topLine <= before) return;
  }
}

void turnPage(TextPage& page, PageTurn turn) {
  if (turn == PageTurn::PageDown) {
    page.topLine += page.stopRow;
    if (page.topLine >= page.lineCount) turn = PageTurn::End;
  }
  if (turn == PageTurn::Home) page.topLine = 0;
  if (turn == PageTurn::End) {
    page.topLine = page.lineCount;
    turn = PageTurn::PageUp;
  }
  if (turn == PageTurn::LineUp) page.topLine = std::max(page.topLine - 1, 0);
  if (turn == PageTurn::LineDown) {
    ++page.topLine;
    // Strictly greater: one Down may leave only the empty area below the bottom line.
    if (page.topLine > page.lineCount) turn = PageTurn::PageUp;
  }
  if (turn == PageTurn::PageUp) {
    for (int step = 0; step < kPageRows; ++step) {
      --page.topLine;
      if (page.topLine <= 0) {
        page.topLine = 0;
        break;
      }
      if (page.textLines[static_cast<std::size_t>(page.topLine)] == kPageBreak) break;
    }
  }
}

}  // namespace coursh
