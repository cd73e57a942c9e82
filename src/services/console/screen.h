// The screen model: 25 rows of 80 cells (byte and attribute), the cursor and the colours, with
// every rule of writing: the pending column 81, the item rule, line ends that scroll rows 1 to 24
// only, a row 25 that never scrolls, and the control bytes. It knows nothing of terminals.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace coursh {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr std::size_t kScreenCells = std::size_t{kScreenRows} * kScreenColumns;
inline constexpr int kScrollingRows = 24;

// The bytes that act when written (the bell, the tab, line ends, cursor moves, clearing) rather
// than show as a glyph.
bool isControlByte(std::uint8_t byte);

struct Cell {
  std::uint8_t byte = 32;
  // blink x 128 + background x 16 + foreground
  std::uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  void clearScreen();
  // Foreground 0..31 (16 and above blink), background 0..15; otherwise "Illegal function call".
  void setColors(int foreground, int background);
  void setForeground(int foreground);
  // Row 1..25, column 1..80; otherwise "Illegal function call".
  void moveCursor(int row, int column);
  void writeText(std::string_view text);
  void writeLine(std::string_view text);
  void lineEnd();
  void beep();
  // The fatal error display: bytes at the cursor that keep the colours already on their cells;
  // CR and LF are line ends, nothing else is a control byte.
  void writeKeepingColors(std::string_view text);

  const Cell& cell(int row, int column) const;
  // Every cell, row by row from the top left.
  const std::array<Cell, kScreenCells>& cells() const { return cells_; }
  // The bytes of a row, 80 of them.
  std::string rowBytes(int row) const;
  int cursorRow() const { return cursorRow_; }
  // 1..81; 81 is the pending column.
  int cursorColumn() const { return cursorColumn_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  std::uint8_t attribute() const { return attribute_; }

  // Called for every bell (byte 7 or beep).
  void setBellHandler(std::function<void()> handler) { bellHandler_ = std::move(handler); }
  // Rises on every change of a cell or the cursor; back ends compare it to skip idle repaints.
  std::uint64_t version() const { return version_; }

  // Where a terminal shows its cursor while the screen waits, if not where the next text goes:
  // the prompt or choice row, for a screen reader that follows the cursor. Any change of the
  // screen takes it back to the cursor.
  void parkCursor(int row, int column);
  // The wait is over: the cursor shows where the next text goes again.
  void unpark() {
    if (parked_) changed();
  }
  int shownCursorRow() const { return parked_ ? parkedRow_ : cursorRow_; }
  // 1..80: the pending column shows on column 80.
  int shownCursorColumn() const {
    return parked_ ? parkedColumn_ : std::min(cursorColumn_, kScreenColumns);
  }

 private:
  void changed();
  void putByte(std::uint8_t byte);
  void scrollUp();
  Cell& at(int row, int column);

  std::array<Cell, kScreenCells> cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  std::uint8_t attribute_ = 7;
  std::uint64_t version_ = 0;
  bool parked_ = false;
  int parkedRow_ = 1;
  int parkedColumn_ = 1;
  std::function<void()> bellHandler_;
};

}  // namespace coursh
