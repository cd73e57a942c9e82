// Placeholder until this service is built.
#include "services/screen.h"

namespace coursh {

Screen::Screen() = default;
void Screen::clearScreen() {}
void Screen::setColors(int, int) {}
void Screen::setForeground(int) {}
void Screen::moveCursor(int, int) {}
void Screen::writeText(std::string_view) {}
void Screen::writeLine(std::string_view) {}
void Screen::lineEnd() {}
void Screen::beep() {}
void Screen::writeKeepingColors(std::string_view) {}
// Rows and columns count from 1: row 1, column 1 is index 0, and row 2, column 1 is index
// kScreenColumns. Neither is range-checked, so the caller must keep both on the screen.
const Cell& Screen::cell(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}
std::string Screen::rowBytes(int) const { return std::string(80, ' '); }

}  // namespace coursh
