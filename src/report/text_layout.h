// Plain text for a terminal in nested blocks: a heading, and under it lines indented two columns
// more, block within block. Text given here is printable already (printable_text.h).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace coursh {

class TextLayout {
 public:
  explicit TextLayout(std::ostream& out) : out_(out) {}

  // One line at the depth of the blocks open; blanks at its end are dropped.
  void line(std::string_view text);
  void blankLine();
  // The lines that follow stand one level deeper, until the block ends.
  void beginBlock(std::string_view heading);
  void endBlock();

 private:
  std::ostream& out_;
  std::size_t depth_ = 0;
  // The indented line, written in one piece.
  std::string indented_;
};

// `printable` and blanks up to `width` columns; at least one blank, so columns never touch.
std::string padded(std::string_view printable, std::size_t width);
// `bytes` made printable (printable_text.h) and padded so, added to `text`.
void appendPaddedPrintable(std::string& text, std::string_view bytes, std::size_t width);

}  // namespace coursh
