// Model terminals for the painter's tests: bytes go in, and what a terminal of that kind would
// show comes out, cell by cell, with the cursor. libvterm models the terminals that behave as
// xterm does; a small model of our own covers what it does not (an automatic margin that wraps at
// once, a terminal that erases in its own colours).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace coursh::testing {

// One cell as a terminal shows it: a character and its pen. Colours are the terminal's own numbers
// (ANSI order, 0 to 15), -1 for its default.
struct ModelCell {
  char32_t glyph = U' ';
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const ModelCell&) const = default;
};

class ModelTerminal {
 public:
  virtual ~ModelTerminal() = default;
  virtual void write(std::string_view bytes) = 0;
  // Row and column from 0.
  virtual ModelCell cell(int row, int column) const = 0;
  virtual int cursorRow() const = 0;
  virtual int cursorColumn() const = 0;
  // The sequences the model was given and does not know, described; empty when none.
  virtual const std::string& unknown() const = 0;
};

// How a terminal of the small model behaves at its right margin and when it erases.
struct MarginAndErase {
  bool autoMargin = true;     // writing the last column moves on to the next row
  bool waitsAtMargin = true;  // ... only when the next character comes
  bool erasesInPen = false;   // erased and scrolled-in cells take the pen's background
};

std::unique_ptr<ModelTerminal> makeSmallModelTerminal(int rows, int columns,
                                                      MarginAndErase behaviour);
// libvterm, with UTF-8.
std::unique_ptr<ModelTerminal> makeVtermTerminal(int rows, int columns);

}  // namespace coursh::testing
