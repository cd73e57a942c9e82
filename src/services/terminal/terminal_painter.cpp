// The terminal painter: what changed since the last frame, as the fewest bytes it can cheaply find.
// It keeps true that `shown_` is what the terminal shows, and that the pen and the cursor are what
// the bytes sent so far left them, or are marked unknown.
#include "services/terminal/terminal_painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace coursh {
namespace {

constexpr int kRows = kScreenRows;
constexpr int kColumns = kScreenColumns;
// Unchanged cells within a row are written again when there are this many or fewer of them; past
// that a cursor move costs fewer bytes.
constexpr int kLongestGapWritten = 6;
// Room for the bytes of a frame that changes every cell.
constexpr std::size_t kFrameBytes = 8192;
// The scrolling area, rows 1 to 24, and how far a scroll is looked for.
constexpr int kScrollingArea = kScrollingRows;
constexpr int kLongestScroll = 3;
// A scroll is sent when the rows it brings into place hold more cells than this that are not blank
// (a row's worth pays for the scroll and its region).
constexpr int kCellsWorthAScroll = kColumns;

std::size_t indexOf(int row, int column) {
  return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
}

// A hash of the cells of a row, eight bytes at a time.
std::uint64_t rowHash(const ScreenCells& cells, int row) {
  static_assert(sizeof(Cell) == 2 && kColumns * sizeof(Cell) % sizeof(std::uint64_t) == 0);
  const auto* bytes = reinterpret_cast<const unsigned char*>(cells.data() + indexOf(row, 0));
  std::uint64_t hash = 0;
  for (std::size_t at = 0; at < kColumns * sizeof(Cell); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + at, sizeof word);
    hash = (hash ^ word) * 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace

TerminalPainter::TerminalPainter(TerminalStrings strings, const std::array<Pen, 256>& pens,
                                 const std::array<std::string, 256>& glyphs)
    : strings_(std::move(strings)), pens_(pens), glyphs_(glyphs) {
  for (std::size_t byte = 0; byte < glyphs_.size(); ++byte) {
    blank_[byte] = glyphs_[byte] == " ";
    if (glyphs_[byte].size() == 1 && glyphs_[byte][0] != 0) singleByte_[byte] = glyphs_[byte][0];
  }
}

void TerminalPainter::forget() {
  known_ = false;
  penKnown_ = false;
  penAttribute_ = kNoAttribute;
  cursorRow_ = -1;
  cursorColumn_ = -1;
}

std::string TerminalPainter::plain() {
  pen_ = Pen{};
  penKnown_ = true;
  penAttribute_ = kNoAttribute;
  return strings_.reset;
}

std::string TerminalPainter::notice(const std::vector<std::string>& lines) {
  std::string out = plain() + strings_.clearScreen;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    if (row > 0) out += "\r\n";
    out += lines[row];
  }
  forget();
  return out;
}

// Modes can only be turned off all at once, by the reset, which also takes the colours.
void TerminalPainter::setPen(const Pen& pen, std::string& out) {
  if (penKnown_ && pen == pen_) return;
  bool dropsSomething = !penKnown_ || (pen_.bold && !pen.bold) || (pen_.blink && !pen.blink) ||
                        (pen_.reverse && !pen.reverse) ||
                        (pen_.foreground >= 0 && pen.foreground < 0) ||
                        (pen_.background >= 0 && pen.background < 0);
  if (dropsSomething) {
    out += strings_.reset;
    pen_ = Pen{};
  }
  if (pen.bold && !pen_.bold) out += strings_.bold;
  if (pen.blink && !pen_.blink) out += strings_.blink;
  if (pen.reverse && !pen_.reverse) out += strings_.reverse;
  if (pen.foreground >= 0 && pen.foreground != pen_.foreground) {
    out += strings_.foregrounds[static_cast<std::size_t>(pen.foreground)];
  }
  if (pen.background >= 0 && pen.background != pen_.background) {
    out += strings_.backgrounds[static_cast<std::size_t>(pen.background)];
  }
  pen_ = pen;
  penKnown_ = true;
}

void TerminalPainter::moveTo(int row, int column, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  out += strings_.moveTo(row, column);
  cursorRow_ = row;
  cursorColumn_ = column;
}

// One row, from its first changed cell to its last (all of it when `all`): long stretches of
// unchanged cells are stepped over, and a blank tail of one attribute is cleared in one go.
void TerminalPainter::paintRow(const ScreenCells& cells, int row, bool all, std::string& out) {
  const Cell* now = cells.data() + indexOf(row, 0);
  Cell* was = shown_.data() + indexOf(row, 0);
  all = all || rowUnknown_[static_cast<std::size_t>(row)];
  rowUnknown_[static_cast<std::size_t>(row)] = false;
  auto same = [&](int column) { return !all && now[column] == was[column]; };
  int first = 0;
  while (first < kColumns && same(first)) ++first;
  if (first == kColumns) return;
  int last = kColumns;
  while (same(last - 1)) --last;

  auto blank = [&](int column) { return blank_[now[column].byte]; };
  int tail = kColumns;
  std::uint8_t tailAttribute = now[kColumns - 1].attribute;
  if (!strings_.clearToLineEnd.empty() && blank(kColumns - 1) && !pens_[tailAttribute].reverse) {
    tail = kColumns - 1;
    while (tail > 0 && blank(tail - 1) && now[tail - 1].attribute == tailAttribute) --tail;
    int cleared = last - std::max(tail, first);
    if (cleared <= static_cast<int>(strings_.clearToLineEnd.size())) tail = kColumns;
  }

  int end = std::min(last, tail);
  for (int column = first; column < end;) {
    // The stretch ends before the next run of unchanged cells too long to write again.
    int stop = column;
    while (stop < end) {
      if (!same(stop)) {
        ++stop;
        continue;
      }
      int gapEnd = stop;
      while (gapEnd < end && same(gapEnd)) ++gapEnd;
      if (gapEnd == end || gapEnd - stop > kLongestGapWritten) break;
      stop = gapEnd;
    }
    moveTo(row, column, out);
    for (; column < stop; ++column) {
      const Cell& cell = now[column];
      if (cell.attribute != penAttribute_) {
        setPen(pens_[cell.attribute], out);
        penAttribute_ = cell.attribute;
      }
      char single = singleByte_[cell.byte];
      if (single != 0) {
        out.push_back(single);
      } else {
        out += glyphs_[cell.byte];
      }
    }
    // After the last column the cursor waits to wrap, differently on each terminal.
    cursorColumn_ = stop < kColumns ? stop : -1;
    while (column < end && same(column)) ++column;
  }
  if (tail < last) {
    moveTo(row, std::max(tail, first), out);
    if (tailAttribute != penAttribute_) {
      setPen(pens_[tailAttribute], out);
      penAttribute_ = tailAttribute;
    }
    out += strings_.clearToLineEnd;
  }
  std::copy(now + first, now + last, was + first);
}

void TerminalPainter::scrollLikeTheScreen(const ScreenCells& cells, std::string& out) {
  if (!strings_.scrollRegion || strings_.scrollUp.empty() || strings_.scrollDown.empty()) return;
  auto row = [](const ScreenCells& grid, int index) {
    return grid.begin() + static_cast<std::ptrdiff_t>(indexOf(index, 0));
  };
  // Rows are told apart by a hash first: a page turn compares some three hundred pairs.
  std::array<std::uint64_t, kScreenRows> nowHash{};
  std::array<std::uint64_t, kScreenRows> wasHash{};
  for (int r = 0; r < kScrollingArea; ++r) {
    nowHash[static_cast<std::size_t>(r)] = rowHash(cells, r);
    wasHash[static_cast<std::size_t>(r)] = rowHash(shown_, r);
  }
  auto sameRow = [&](int now, int was) {
    return !rowUnknown_[static_cast<std::size_t>(was)] &&
           nowHash[static_cast<std::size_t>(now)] == wasHash[static_cast<std::size_t>(was)] &&
           std::equal(row(cells, now), row(cells, now) + kColumns, row(shown_, was));
  };
  std::array<bool, kScreenRows> changed{};
  int changedRows = 0;
  for (int r = 0; r < kScrollingArea; ++r) {
    changed[static_cast<std::size_t>(r)] = !sameRow(r, r);
    changedRows += changed[static_cast<std::size_t>(r)] ? 1 : 0;
  }
  if (changedRows <= kLongestScroll) return;
  // The cells that are not blank, row by row, counted when first wanted.
  std::array<int, kScreenRows> drawnCells{};
  drawnCells.fill(-1);

  // Rows up (a positive shift) or down (negative) by up to kLongestScroll: the one whose rows that
  // come into place hold the most cells to draw.
  int bestShift = 0;
  int bestGain = kCellsWorthAScroll;
  for (int shift = -kLongestScroll; shift <= kLongestScroll; ++shift) {
    if (shift == 0) continue;
    int gain = 0;
    for (int r = std::max(0, -shift); r < std::min(kScrollingArea, kScrollingArea - shift); ++r) {
      if (!changed[static_cast<std::size_t>(r)] || !sameRow(r, r + shift)) continue;
      int& drawn = drawnCells[static_cast<std::size_t>(r)];
      if (drawn < 0) {
        drawn = 0;
        for (int column = 0; column < kColumns; ++column)
          drawn += blank_[cells[indexOf(r, column)].byte] ? 0 : 1;
      }
      gain += drawn;
    }
    if (gain > bestGain) {
      bestGain = gain;
      bestShift = shift;
    }
  }
  if (bestShift == 0) return;

  out += strings_.scrollRegion(0, kScrollingArea - 1);
  cursorRow_ = cursorColumn_ = -1;
  int steps = std::abs(bestShift);
  moveTo(bestShift > 0 ? kScrollingArea - 1 : 0, 0, out);
  for (int step = 0; step < steps; ++step)
    out += bestShift > 0 ? strings_.scrollUp : strings_.scrollDown;
  out += strings_.scrollRegion(0, kRows - 1);
  cursorRow_ = cursorColumn_ = -1;
  // What the terminal shows now: the rows moved, and the rows it blanked unknown.
  ScreenCells moved = shown_;
  std::array<bool, kScreenRows> unknown = rowUnknown_;
  for (int r = 0; r < kScrollingArea; ++r) {
    int from = r + bestShift;
    bool blanked = from < 0 || from >= kScrollingArea;
    unknown[static_cast<std::size_t>(r)] = blanked || rowUnknown_[static_cast<std::size_t>(from)];
    if (blanked) continue;
    std::copy(row(shown_, from), row(shown_, from) + kColumns,
              moved.begin() + static_cast<std::ptrdiff_t>(indexOf(r, 0)));
  }
  shown_ = moved;
  rowUnknown_ = unknown;
}

std::string TerminalPainter::frame(const ScreenCells& cells, int cursorRow, int cursorColumn) {
  std::string out;
  out.reserve(kFrameBytes);
  bool all = !known_;
  if (all) {
    out += plain();
    out += strings_.clearScreen;
    cursorRow_ = 0;
    cursorColumn_ = 0;
  }
  if (!all) scrollLikeTheScreen(cells, out);
  for (int row = 0; row < kRows; ++row) paintRow(cells, row, all, out);
  known_ = true;
  moveTo(cursorRow - 1, std::min(cursorColumn, kColumns) - 1, out);
  return out;
}

}  // namespace coursh
