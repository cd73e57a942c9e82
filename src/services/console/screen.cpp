// The screen model and its writing rules. The cursor column runs to 81: after a byte lands in
// column 80 the cursor waits there ("pending"), and only the next printed byte moves it on, so a
// row filled exactly and then ended goes down one row, not two.
#include "services/console/screen.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "services/base/program_end.h"

namespace coursh {
namespace {

constexpr int kPendingColumn = kScreenColumns + 1;
constexpr int kTabWidth = 8;
constexpr int kMaxForeground = 31;
constexpr int kMaxBackground = 15;
constexpr int kBlinkFrom = 16;
// The item rule sends any text this long to a fresh row, even one that would fit.
constexpr std::size_t kLongItem = 256;

constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kHome = 11;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kCursorRight = 28;
constexpr std::uint8_t kCursorLeft = 29;
constexpr std::uint8_t kCursorUp = 30;
constexpr std::uint8_t kCursorDown = 31;
constexpr std::array<std::uint8_t, 10> kControlBytes = {
    kBell,           kTab,         kLineFeed,   kHome,     kFormFeed,
    kCarriageReturn, kCursorRight, kCursorLeft, kCursorUp, kCursorDown};

// Cells are kept row by row from the top left.
std::size_t cellIndex(int row, int column) {
  return static_cast<std::size_t>(row - 1) * kScreenColumns + static_cast<std::size_t>(column - 1);
}

std::uint8_t attributeOf(int foreground, int background) {
  int blink = foreground >= kBlinkFrom ? 128 : 0;
  return static_cast<std::uint8_t>(blink + (background % 8) * 16 + foreground % 16);
}

}  // namespace

bool isControlByte(std::uint8_t byte) {
  return std::find(kControlBytes.begin(), kControlBytes.end(), byte) != kControlBytes.end();
}

Screen::Screen() { cells_.fill(Cell{kBlank, attribute_}); }

Cell& Screen::at(int row, int column) { return cells_[cellIndex(row, column)]; }

const Cell& Screen::cell(int row, int column) const { return cells_[cellIndex(row, column)]; }

std::string Screen::rowBytes(int row) const {
  std::string bytes(kScreenColumns, ' ');
  for (int column = 1; column <= kScreenColumns; ++column) {
    bytes[static_cast<std::size_t>(column - 1)] = static_cast<char>(cell(row, column).byte);
  }
  return bytes;
}

void Screen::changed() {
  ++version_;
  parked_ = false;
}

void Screen::parkCursor(int row, int column) {
  parkedRow_ = std::clamp(row, 1, kScreenRows);
  parkedColumn_ = std::clamp(column, 1, kScreenColumns);
  ++version_;
  parked_ = true;
}

void Screen::clearScreen() {
  cells_.fill(Cell{kBlank, attribute_});
  cursorRow_ = 1;
  cursorColumn_ = 1;
  changed();
}

void Screen::setColors(int foreground, int background) {
  if (foreground < 0 || foreground > kMaxForeground || background < 0 ||
      background > kMaxBackground) {
    raiseError(kIllegalFunctionCall);
  }
  foreground_ = foreground;
  background_ = background;
  attribute_ = attributeOf(foreground_, background_);
  changed();
}

void Screen::setForeground(int foreground) { setColors(foreground, background_); }

void Screen::moveCursor(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    raiseError(kIllegalFunctionCall);
  }
  cursorRow_ = row;
  cursorColumn_ = column;
  changed();
}

void Screen::writeText(std::string_view text) {
  if (text.empty()) return;
  std::size_t room = static_cast<std::size_t>(kScreenColumns - (cursorColumn_ - 1));
  if ((text.size() > room || text.size() >= kLongItem) && cursorColumn_ != 1) lineEnd();
  for (char byte : text) putByte(static_cast<std::uint8_t>(byte));
}

void Screen::writeLine(std::string_view text) {
  writeText(text);
  lineEnd();
}

// Row 25 lies outside the scrolling area: a line end there acts as one on row 24.
void Screen::lineEnd() {
  cursorColumn_ = 1;
  if (cursorRow_ == kScreenRows) cursorRow_ = kScrollingRows;
  if (cursorRow_ < kScrollingRows) {
    ++cursorRow_;
  } else {
    scrollUp();
  }
  changed();
}

void Screen::scrollUp() {
  auto rowStart = [this](int row) {
    return cells_.begin() + static_cast<std::ptrdiff_t>((row - 1) * kScreenColumns);
  };
  std::copy(rowStart(2), rowStart(kScrollingRows + 1), rowStart(1));
  std::fill(rowStart(kScrollingRows), rowStart(kScrollingRows + 1), Cell{kBlank, attribute_});
  changed();
}

void Screen::beep() {
  if (bellHandler_) bellHandler_();
}

void Screen::putByte(std::uint8_t byte) {
  switch (byte) {
    case kBell:
      beep();
      return;
    case kTab:
      // At least one blank, then on to the next stop (9, 17, ... 73, or the pending column).
      do {
        putByte(kBlank);
      } while ((cursorColumn_ - 1) % kTabWidth != 0);
      return;
    case kLineFeed:
    case kCarriageReturn:
      lineEnd();
      return;
    case kHome:
      cursorRow_ = 1;
      cursorColumn_ = 1;
      changed();
      return;
    case kFormFeed:
      clearScreen();
      return;
    case kCursorRight:
      // The pending column counts as column 80, where the visible cursor stands.
      if (cursorColumn_ < kScreenColumns) {
        ++cursorColumn_;
      } else if (cursorRow_ < kScrollingRows) {
        ++cursorRow_;
        cursorColumn_ = 1;
      }
      changed();
      return;
    case kCursorLeft:
      if (cursorColumn_ > 1) {
        cursorColumn_ = std::min(cursorColumn_, kScreenColumns) - 1;
      } else if (cursorRow_ > 1 && cursorRow_ < kScreenRows) {
        --cursorRow_;
        cursorColumn_ = kScreenColumns;
      }
      changed();
      return;
    case kCursorUp:
      if (cursorRow_ > 1 && cursorRow_ < kScreenRows) --cursorRow_;
      changed();
      return;
    case kCursorDown:
      if (cursorRow_ < kScrollingRows) ++cursorRow_;
      changed();
      return;
    default:
      break;
  }
  if (cursorColumn_ == kPendingColumn) lineEnd();
  at(cursorRow_, cursorColumn_) = Cell{byte, attribute_};
  ++cursorColumn_;
  changed();
}

// Standard output on the console: no control bytes but the line ends, and the colours of the
// cells written over stay, as they do when text bypasses the console's own writing.
void Screen::writeKeepingColors(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char byte = text[i];
    if (byte == '\r' || byte == '\n') {
      if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lineEnd();
      continue;
    }
    if (cursorColumn_ == kPendingColumn) lineEnd();
    at(cursorRow_, cursorColumn_).byte = static_cast<std::uint8_t>(byte);
    ++cursorColumn_;
    changed();
  }
}

}  // namespace coursh
