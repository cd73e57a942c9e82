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
// Line feeds worth trying before a move to the row and column is always shorter.
constexpr int kLongestLineFeeds = 3;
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

// The first cell of row `row` (from 0).
ScreenCells::const_iterator rowAt(const ScreenCells& grid, int row) {
  return grid.begin() + static_cast<std::ptrdiff_t>(indexOf(row, 0));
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
                                 const GlyphTable& glyphs)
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
  if (region_ == Region::kScrolling) region_ = Region::kUnknown;
}

std::string TerminalPainter::release() {
  std::string out = plain();
  if (region_ == Region::kWhole || !strings_.scrollRegion) return out;
  out += strings_.scrollRegion(0, terminalRows_ - 1);
  region_ = Region::kWhole;
  cursorRow_ = cursorColumn_ = -1;
  return out;
}

std::string TerminalPainter::handBack() const {
  if (!strings_.scrollRegion) return strings_.reset;
  return strings_.reset + strings_.scrollRegion(0, terminalRows_ - 1);
}

std::string TerminalPainter::plain() {
  pen_ = Pen{};
  penKnown_ = true;
  penAttribute_ = kNoAttribute;
  return strings_.reset;
}

std::string TerminalPainter::notice(const std::vector<std::string>& lines) {
  std::string out = release() + strings_.clearScreen;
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
  out += shortestMove(row, column);
  cursorRow_ = row;
  cursorColumn_ = column;
}

// From a known row a carriage return is safe even where the column is not known (after the last
// column the cursor waits to wrap), and line feeds from it stay above the bottom, so never scroll;
// nor do they step off the last row of a scrolling region, where they would scroll it.
std::string TerminalPainter::shortestMove(int row, int column) const {
  std::string best = strings_.moveTo(row, column);
  auto consider = [&best](std::string way) {
    if (way.size() < best.size()) best = std::move(way);
  };
  if (cursorRow_ < 0) return best;
  if (row == cursorRow_ && cursorColumn_ >= 0 && column > cursorColumn_ && strings_.right) {
    consider(strings_.right(column - cursorColumn_));
  }
  const int down = row - cursorRow_;
  if (down < 0 || down > kLongestLineFeeds || strings_.carriageReturn.empty()) return best;
  if (down > 0 && strings_.lineFeed.empty()) return best;
  if (region_ != Region::kWhole && cursorRow_ < kScrollingArea && row >= kScrollingArea) {
    return best;
  }
  std::string way = strings_.carriageReturn;
  for (int step = 0; step < down; ++step) way += strings_.lineFeed;
  if (column > 0) {
    if (!strings_.right) return best;
    way += strings_.right(column);
  }
  consider(std::move(way));
  return best;
}

// The pen for `attribute`, set only when the attribute differs from the last one set.
void TerminalPainter::usePen(std::uint8_t attribute, std::string& out) {
  if (attribute == penAttribute_) return;
  setPen(pens_[attribute], out);
  penAttribute_ = attribute;
}

// Where the blank tail of a row begins that one clear to the line end draws for fewer bytes than
// the blanks themselves; kColumns when there is none. `first` and `last` bound the changed cells.
int TerminalPainter::clearedTail(const Cell* now, int first, int last) const {
  auto blank = [&](int column) { return blank_[now[column].byte]; };
  const std::uint8_t attribute = now[kColumns - 1].attribute;
  if (strings_.clearToLineEnd.empty() || !blank(kColumns - 1) || pens_[attribute].reverse) {
    return kColumns;
  }
  int tail = kColumns - 1;
  while (tail > 0 && blank(tail - 1) && now[tail - 1].attribute == attribute) --tail;
  int cleared = last - std::max(tail, first);
  return cleared <= static_cast<int>(strings_.clearToLineEnd.size()) ? kColumns : tail;
}

// Writes the cells of `row` from `column` up to `end` that changed from `was` (all when `all`):
// one cursor move per stretch, a stretch going on over runs of unchanged cells short enough to
// write again.
void TerminalPainter::writeStretches(const Cell* now, const Cell* was, bool all, int row,
                                     int column, int end, std::string& out) {
  auto same = [&](int at) { return !all && now[at] == was[at]; };
  while (column < end) {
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
      usePen(cell.attribute, out);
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

  int tail = clearedTail(now, first, last);
  int end = std::min(last, tail);
  // A terminal that would scroll at the last cell of the screen is left without it.
  int kept = last;
  if (!strings_.writesLastCell && row == kRows - 1 && end == kColumns) kept = end = kColumns - 1;
  writeStretches(now, was, all, row, first, end, out);
  if (tail < last) {
    moveTo(row, std::max(tail, first), out);
    usePen(now[kColumns - 1].attribute, out);
    out += strings_.clearToLineEnd;
  }
  std::copy(now + first, now + std::max(first, kept), was + first);
}

// The shift of the scrolling area (rows up when positive, down when negative, by up to
// kLongestScroll) whose rows that come into place hold the most cells to draw; 0 when no shift
// saves more than a scroll costs.
int TerminalPainter::bestScroll(const ScreenCells& cells) const {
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
           std::equal(rowAt(cells, now), rowAt(cells, now) + kColumns, rowAt(shown_, was));
  };
  std::array<bool, kScreenRows> changed{};
  int changedRows = 0;
  for (int r = 0; r < kScrollingArea; ++r) {
    changed[static_cast<std::size_t>(r)] = !sameRow(r, r);
    changedRows += changed[static_cast<std::size_t>(r)] ? 1 : 0;
  }
  if (changedRows <= kLongestScroll) return 0;
  // The cells that are not blank, row by row, counted when first wanted.
  std::array<int, kScreenRows> drawnCells{};
  drawnCells.fill(-1);
  auto cellsToDraw = [&](int r) {
    int& drawn = drawnCells[static_cast<std::size_t>(r)];
    if (drawn >= 0) return drawn;
    drawn = 0;
    for (int column = 0; column < kColumns; ++column)
      drawn += blank_[cells[indexOf(r, column)].byte] ? 0 : 1;
    return drawn;
  };

  int bestShift = 0;
  int bestGain = kCellsWorthAScroll;
  for (int shift = -kLongestScroll; shift <= kLongestScroll; ++shift) {
    if (shift == 0) continue;
    int gain = 0;
    for (int r = std::max(0, -shift); r < std::min(kScrollingArea, kScrollingArea - shift); ++r) {
      if (changed[static_cast<std::size_t>(r)] && sameRow(r, r + shift)) gain += cellsToDraw(r);
    }
    if (gain > bestGain) {
      bestGain = gain;
      bestShift = shift;
    }
  }
  return bestShift;
}

// Moves what the terminal shows as a scroll by `shift` moved it: the rows that it blanked are
// unknown.
void TerminalPainter::moveShownRows(int shift) {
  ScreenCells moved = shown_;
  std::array<bool, kScreenRows> unknown = rowUnknown_;
  for (int r = 0; r < kScrollingArea; ++r) {
    int from = r + shift;
    bool blanked = from < 0 || from >= kScrollingArea;
    unknown[static_cast<std::size_t>(r)] = blanked || rowUnknown_[static_cast<std::size_t>(from)];
    if (blanked) continue;
    std::copy(rowAt(shown_, from), rowAt(shown_, from) + kColumns,
              moved.begin() + static_cast<std::ptrdiff_t>(indexOf(r, 0)));
  }
  shown_ = moved;
  rowUnknown_ = unknown;
}

void TerminalPainter::scrollLikeTheScreen(const ScreenCells& cells, std::string& out) {
  if (!strings_.scrollRegion || strings_.scrollUp.empty() || strings_.scrollDown.empty()) return;
  int shift = bestScroll(cells);
  if (shift == 0) return;
  // The region is set once and kept: row 25 lies outside it, and every move is by row and column
  // or stays within it.
  if (region_ != Region::kScrolling) {
    out += strings_.scrollRegion(0, kScrollingArea - 1);
    region_ = Region::kScrolling;
    cursorRow_ = cursorColumn_ = -1;
  }
  moveTo(shift > 0 ? kScrollingArea - 1 : 0, 0, out);
  // The scroll leaves the cursor where it was.
  for (int step = 0; step < std::abs(shift); ++step)
    out += shift > 0 ? strings_.scrollUp : strings_.scrollDown;
  moveShownRows(shift);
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
