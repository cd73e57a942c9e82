// The terminal painter: what changed since the last frame, as the fewest bytes it can cheaply find.
// It keeps true that `shown_` is what the terminal shows, and that the pen and the cursor are what
// the bytes sent so far left them, or are marked unknown.
#include "services/terminal/terminal_painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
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
    : strings_(std::move(strings)),
      pens_(pens),
      glyphs_(glyphs),
      shortestPlacement_(strings_.moveTo(0, 0).size()) {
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
    // Each line placed by its row: one as wide as the terminal may have wrapped already.
    if (row > 0) out += strings_.moveTo(static_cast<int>(row), 0);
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
  if (pen.foreground >= 0 && pen.foreground != pen_.foreground && strings_.foreground) {
    std::string& color = foregrounds_[static_cast<std::size_t>(pen.foreground)];
    if (color.empty()) color = strings_.foreground(pen.foreground);
    out += color;
  }
  if (pen.background >= 0 && pen.background != pen_.background && strings_.background) {
    std::string& color = backgrounds_[static_cast<std::size_t>(pen.background)];
    if (color.empty()) color = strings_.background(pen.background);
    out += color;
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
// nor do they step off the last row of a scrolling region, where they would scroll it, nor does a
// move up cross its first row, where it would stop.
std::string TerminalPainter::shortestMove(int row, int column) const {
  std::string best;
  auto consider = [&best](std::string way) {
    if (best.empty() || way.size() < best.size()) best = std::move(way);
  };
  auto byRowAndColumn = [&] {
    consider(strings_.moveTo(row, column));
    return best;
  };
  if (cursorRow_ < 0) return byRowAndColumn();
  const bool region = region_ != Region::kWhole;
  std::string vertical;
  const int down = row - cursorRow_;
  if (down > 0) {
    if (down > kLongestLineFeeds || strings_.lineFeed.empty()) return byRowAndColumn();
    if (region && cursorRow_ <= regionBottom_ && row > regionBottom_) return byRowAndColumn();
    for (int step = 0; step < down; ++step) vertical += strings_.lineFeed;
  } else if (down < 0) {
    if (!strings_.up) return byRowAndColumn();
    if (region && cursorRow_ >= regionTop_ && row < regionTop_) return byRowAndColumn();
    vertical = strings_.up(-down);
  }
  if (cursorColumn_ >= 0 && column == cursorColumn_) consider(vertical);
  if (cursorColumn_ >= 0 && column > cursorColumn_ && strings_.right) {
    consider(vertical + strings_.right(column - cursorColumn_));
  }
  if (!strings_.carriageReturn.empty() && (column == 0 || strings_.right)) {
    consider(strings_.carriageReturn + vertical + (column > 0 ? strings_.right(column) : ""));
  }
  // A move by row and column is formatted only where it could be shorter.
  if (!best.empty() && best.size() <= shortestPlacement_) return best;
  return byRowAndColumn();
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
    // After the last column the cursor waits to wrap, differently on each terminal, where it has
    // not gone to the next row already.
    cursorColumn_ = stop < kColumns ? stop : -1;
    if (stop == kColumns && !strings_.lastColumnKeepsRow) cursorRow_ = -1;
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
  if (!strings_.lastColumnKeepsRow && row == kRows - 1 && end == kColumns)
    kept = end = kColumns - 1;
  writeStretches(now, was, all, row, first, end, out);
  if (tail < last) {
    moveTo(row, std::max(tail, first), out);
    usePen(now[kColumns - 1].attribute, out);
    out += strings_.clearToLineEnd;
  }
  std::copy(now + first, now + std::max(first, kept), was + first);
}

// The shift of rows of the scrolling area (up when positive, down when negative, by up to
// kLongestScroll) whose rows that come into place hold the most cells to draw, and the rows it
// moves: from the first to the last that a moved row leaves or comes to. No shift when none saves
// more than a scroll costs.
TerminalPainter::Scroll TerminalPainter::bestScroll(const ScreenCells& cells) const {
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
  if (changedRows <= kLongestScroll) return {};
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

  Scroll best;
  int bestGain = kCellsWorthAScroll;
  for (int shift = -kLongestScroll; shift <= kLongestScroll; ++shift) {
    if (shift == 0) continue;
    Scroll scroll{shift, kScrollingArea, -1};
    int gain = 0;
    for (int r = std::max(0, -shift); r < std::min(kScrollingArea, kScrollingArea - shift); ++r) {
      if (!changed[static_cast<std::size_t>(r)] || !sameRow(r, r + shift)) continue;
      // A blank row that moves gains nothing, and takes no row into the region.
      const int drawn = cellsToDraw(r);
      if (drawn == 0) continue;
      gain += drawn;
      scroll.top = std::min({scroll.top, r, r + shift});
      scroll.bottom = std::max({scroll.bottom, r, r + shift});
    }
    if (gain > bestGain) {
      bestGain = gain;
      best = scroll;
    }
  }
  // The region already set is kept, or grown to take these rows too, where each of its other
  // rows then comes into place as well (blank rows of a text read line by line) or is drawn
  // anyway: another region would cost more than they do, and one that changes with every line
  // most.
  if (best.shift == 0 || region_ != Region::kScrolling) return best;
  const int top = std::min(best.top, regionTop_);
  const int bottom = std::max(best.bottom, regionBottom_);
  const std::optional<Cell> blankedTo = scrolledInBlank();
  for (int r = top; r <= bottom; ++r) {
    if (r >= best.top && r <= best.bottom) continue;
    const int from = r + best.shift;
    const bool blanked = from < top || from > bottom;
    const bool inPlace =
        blanked ? blankedTo && std::all_of(rowAt(cells, r), rowAt(cells, r) + kColumns,
                                           [&](const Cell& cell) { return cell == *blankedTo; })
                : sameRow(r, from);
    // A row that changed is drawn under either region.
    if (!inPlace && !changed[static_cast<std::size_t>(r)]) return best;
  }
  best.top = top;
  best.bottom = bottom;
  return best;
}

// What a row that a scroll brings in shows: blanks in the background of the pen and the
// terminal's own foreground (light grey), where the terminal erases in its background (bce) and
// the pen is known and not reversed; else unknown.
std::optional<Cell> TerminalPainter::scrolledInBlank() const {
  if (strings_.clearToLineEnd.empty() || penAttribute_ == kNoAttribute) return std::nullopt;
  if (pens_[static_cast<std::size_t>(penAttribute_)].reverse) return std::nullopt;
  constexpr int kBackgroundBits = 0x70;
  constexpr int kTerminalForeground = 7;
  return Cell{' ',
              static_cast<std::uint8_t>((penAttribute_ & kBackgroundBits) | kTerminalForeground)};
}

// Moves what the terminal shows as `scroll` moved it: the rows that it blanked are blanks of the
// pen's background, or unknown.
void TerminalPainter::moveShownRows(const Scroll& scroll) {
  ScreenCells moved = shown_;
  std::array<bool, kScreenRows> unknown = rowUnknown_;
  const std::optional<Cell> blankedTo = scrolledInBlank();
  for (int r = scroll.top; r <= scroll.bottom; ++r) {
    int from = r + scroll.shift;
    bool blanked = from < scroll.top || from > scroll.bottom;
    if (blanked) {
      unknown[static_cast<std::size_t>(r)] = !blankedTo;
      if (blankedTo) {
        std::fill(moved.begin() + static_cast<std::ptrdiff_t>(indexOf(r, 0)),
                  moved.begin() + static_cast<std::ptrdiff_t>(indexOf(r + 1, 0)), *blankedTo);
      }
      continue;
    }
    unknown[static_cast<std::size_t>(r)] = rowUnknown_[static_cast<std::size_t>(from)];
    std::copy(rowAt(shown_, from), rowAt(shown_, from) + kColumns,
              moved.begin() + static_cast<std::ptrdiff_t>(indexOf(r, 0)));
  }
  shown_ = moved;
  rowUnknown_ = unknown;
}

void TerminalPainter::scrollLikeTheScreen(const ScreenCells& cells, std::string& out) {
  if (!strings_.scrollRegion || strings_.scrollUp.empty() || strings_.scrollDown.empty()) return;
  // Where the last column moves the cursor on at once, writing it on the region's last row would
  // scroll the region: no region is set there.
  if (!strings_.lastColumnKeepsRow) return;
  Scroll scroll = bestScroll(cells);
  if (scroll.shift == 0) return;
  // The region is kept while the same rows move (a text read line by line): row 25 lies outside
  // it, and every move is by row and column or stays within it.
  if (region_ != Region::kScrolling || regionTop_ != scroll.top || regionBottom_ != scroll.bottom) {
    out += strings_.scrollRegion(scroll.top, scroll.bottom);
    region_ = Region::kScrolling;
    regionTop_ = scroll.top;
    regionBottom_ = scroll.bottom;
    cursorRow_ = cursorColumn_ = -1;
  }
  moveTo(scroll.shift > 0 ? scroll.bottom : scroll.top, 0, out);
  // The scroll leaves the cursor where it was.
  for (int step = 0; step < std::abs(scroll.shift); ++step)
    out += scroll.shift > 0 ? strings_.scrollUp : strings_.scrollDown;
  moveShownRows(scroll);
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
