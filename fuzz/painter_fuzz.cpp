// The terminal painter over random screens and random changes to them, on a model of every
// terminal it is tried on: after every frame the model shows the screen, cell for cell, in its
// colours, with the cursor in place. The bytes choose the terminal, its size, the glyphs, and
// then the changes: runs of cells, filled blocks, rows moved as a scroll moves them, the cursor,
// and a terminal written by someone else.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "fuzz_targets.h"
#include "support/painted_terminal.h"

namespace coursh::fuzz {
namespace {

using testing::DescribedTerminal;
using testing::ModelledTerminal;
using testing::PaintedTerminal;

// Reads the changes one by one: a code byte, then its operands.
class Changes {
 public:
  explicit Changes(std::string_view bytes) : bytes_(bytes) {}
  bool more() const { return at_ < bytes_.size(); }
  int byte() { return more() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }
  int below(int limit) { return byte() % limit; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Each description is read once: the painter's strings keep no hold on it.
const std::optional<DescribedTerminal>& described(const ModelledTerminal& terminal) {
  static std::map<std::string, std::optional<DescribedTerminal>> known;
  auto found = known.find(terminal.name);
  if (found == known.end()) {
    found = known.emplace(terminal.name, testing::describedTerminal(terminal.name)).first;
  }
  return found->second;
}

Cell& cellAt(ScreenCells& cells, int row, int column) {
  return cells[static_cast<std::size_t>(row) * kScreenColumns + static_cast<std::size_t>(column)];
}

// Rows `top` to `bottom` of the scrolling area moved up (positive) or down by `shift`, as a text
// read line by line moves them; the rows left behind keep what they had.
void moveRows(ScreenCells& cells, int top, int bottom, int shift) {
  ScreenCells moved = cells;
  for (int row = top; row <= bottom; ++row) {
    const int from = row + shift;
    if (from < top || from > bottom) continue;
    for (int column = 0; column < kScreenColumns; ++column)
      cellAt(moved, row, column) = cellAt(cells, from, column);
  }
  cells = moved;
}

}  // namespace

void fuzzPainter(std::string_view bytes) {
  Changes changes(bytes);
  const auto terminals = testing::modelledTerminals();
  const ModelledTerminal& terminal =
      terminals[static_cast<std::size_t>(changes.below(static_cast<int>(terminals.size())))];
  const std::optional<DescribedTerminal>& description = described(terminal);
  if (!description) return;
  const int shape = changes.byte();
  const bool utf8 = (shape & 1) == 0;
  const int rows = kScreenRows + (shape >> 1) % 4;
  const int columns = kScreenColumns + ((shape >> 3) % 3) * 5;
  PaintedTerminal painted(terminal, *description, utf8, rows, columns);

  ScreenCells cells{};
  cells.fill(Cell{' ', static_cast<std::uint8_t>(changes.byte())});
  int cursorRow = 1;
  int cursorColumn = 1;
  int frames = 0;
  while (changes.more() && frames < 64) {
    switch (changes.below(5)) {
      case 0: {  // a run of cells along a row, wrapping to the next
        const int row = changes.below(kScreenRows);
        int column = changes.below(kScreenColumns);
        const int length = changes.below(96);
        const auto attribute = static_cast<std::uint8_t>(changes.byte());
        for (int cell = 0; cell < length && changes.more(); ++cell) {
          const int at = row * kScreenColumns + column + cell;
          if (at >= kScreenRows * kScreenColumns) break;
          cells[static_cast<std::size_t>(at)] =
              Cell{static_cast<std::uint8_t>(changes.byte()), attribute};
        }
        break;
      }
      case 1: {  // a block of one byte in one attribute
        const int top = changes.below(kScreenRows);
        const int height = 1 + changes.below(kScreenRows - top);
        const int left = changes.below(kScreenColumns);
        const int width = 1 + changes.below(kScreenColumns - left);
        const Cell fill{static_cast<std::uint8_t>(changes.byte()),
                        static_cast<std::uint8_t>(changes.byte())};
        for (int row = top; row < top + height; ++row) {
          for (int column = left; column < left + width; ++column) {
            cellAt(cells, row, column) = fill;
          }
        }
        break;
      }
      case 2: {  // rows of the scrolling area moved
        const int top = changes.below(kScrollingRows);
        const int bottom = top + changes.below(kScrollingRows - top);
        const int shift = changes.below(7) - 3;
        moveRows(cells, top, bottom, shift);
        break;
      }
      case 3:
        cursorRow = 1 + changes.below(kScreenRows);
        cursorColumn = 1 + changes.below(kScreenColumns + 1);
        break;
      default:
        painted.painter().forget();
        break;
    }
    const std::string faults = painted.show(cells, cursorRow, cursorColumn);
    ++frames;
    if (!faults.empty()) {
      std::fprintf(stderr, "TERM=%s, %dx%d%s, frame %d:\n%s", terminal.name, columns, rows,
                   utf8 ? "" : " (ASCII)", frames, faults.c_str());
    }
    check(faults.empty(), "the model terminal shows the screen after every frame");
  }
}

}  // namespace coursh::fuzz
