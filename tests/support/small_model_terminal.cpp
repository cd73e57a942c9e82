// The small model terminal: the ANSI controls the painter's terminals use (the cursor moves,
// erasing, colours and modes, a scrolling region and its scrolls), with the margin and the erase
// of each kind of terminal. What it does not know it names, for the test to fail on.
#include <algorithm>
#include <vector>

#include "support/model_terminal.h"

namespace coursh::testing {
namespace {

// Interprets terminal output byte by byte and keeps the resulting grid of cells for a test to read
// back. write() hands each byte to take(), whose state decides whether it is text, part of an
// escape or part of a CSI sequence; a finished sequence goes to carryOut(), which moves the
// cursor, erases, scrolls or changes the pen. Printing stamps the pen into the cell under the
// cursor. State outlives each write, so a sequence or a UTF-8 character may be split between two.
// Rows and columns count from 0 here but from 1 in the sequences.
constexpr unsigned char kEscapeByte = 0x1b;

class SmallModelTerminal : public ModelTerminal {
 public:
  SmallModelTerminal(int rows, int columns, MarginAndErase behaviour)
      : rows_(rows),
        columns_(columns),
        behaviour_(behaviour),
        cells_(static_cast<std::size_t>(rows * columns)),
        bottom_(rows - 1) {}

  void write(std::string_view bytes) override {
    for (char byte : bytes) take(static_cast<unsigned char>(byte));
  }
  ModelCell cell(int row, int column) const override { return cells_[at(row, column)]; }
  int cursorRow() const override { return row_; }
  int cursorColumn() const override { return column_; }
  const std::string& unknown() const override { return unknown_; }

 private:
  enum class State { kGround, kEscape, kCharacterSet, kControl };

  // Cells lie row after row: on 80 columns, row 2, column 5 is index 165. Nothing checks the
  // range, so callers pass a row and column on the screen.
  std::size_t at(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  void take(unsigned char byte) {
    switch (state_) {
      case State::kGround:
        return ground(byte);
      case State::kEscape:
        return escape(byte);
      case State::kCharacterSet:
        state_ = State::kGround;  // which set is designated changes nothing shown here
        return;
      case State::kControl:
        return control(byte);
    }
  }

  void ground(unsigned char byte) {
    // Each continuation byte adds six bits: E2 94 80 starts as 2, becomes 0x94, then prints
    // U+2500.
    if (pendingBytes_ > 0 && (byte & 0xc0) == 0x80) {
      character_ = (character_ << 6) | (byte & 0x3f);
      if (--pendingBytes_ == 0) print(character_);
      return;
    }
    // Any other byte abandons an unfinished character and is read afresh.
    pendingBytes_ = 0;
    // The lead bytes are tested from the highest down, since each test has only a lower bound.
    if (byte >= 0xf0) return startCharacter(byte & 0x07, 3);
    if (byte >= 0xe0) return startCharacter(byte & 0x0f, 2);
    if (byte >= 0xc0) return startCharacter(byte & 0x1f, 1);
    if (byte >= 0x80) return refuse("a stray UTF-8 continuation byte");
    if (byte >= 0x20 && byte != 0x7f) return print(byte);
    switch (byte) {
      case '\r':
        column_ = 0;
        waiting_ = false;
        return;
      case '\n':
        waiting_ = false;
        return lineFeed();
      case '\b':
        column_ = std::max(0, column_ - 1);
        waiting_ = false;
        return;
      case '\a':
      case 0x0e:  // the character sets: nothing the tests look at
      case 0x0f:
        return;
      case kEscapeByte:
        state_ = State::kEscape;
        return;
      default:
        return refuse("control byte " + std::to_string(byte));
    }
  }

  void startCharacter(char32_t bits, int more) {
    character_ = bits;
    pendingBytes_ = more;
  }

  void print(char32_t glyph) {
    // The wrap put off at the margin happens only now, so a full last row does not scroll until
    // another character follows it.
    if (waiting_) {
      column_ = 0;
      lineFeed();
      waiting_ = false;
    }
    ModelCell& target = cells_[at(row_, column_)];
    // The whole pen is copied for its colours and modes, then the glyph is set over it.
    target = pen_;
    target.glyph = glyph;
    if (column_ < columns_ - 1) {
      ++column_;
      return;
    }
    // Without an automatic margin the cursor stays on the last column, and the next character
    // overwrites this one.
    if (!behaviour_.autoMargin) return;
    if (behaviour_.waitsAtMargin) {
      waiting_ = true;
      return;
    }
    column_ = 0;
    lineFeed();
  }

  // Down a row, scrolling the region at its last row; the screen's last row outside the region
  // stays where it is.
  void lineFeed() {
    // Only the region's last row scrolls; a cursor below the region just moves down until the
    // screen ends.
    if (row_ == bottom_) return scroll(1);
    if (row_ < rows_ - 1) ++row_;
  }

  void reverseIndex() {
    if (row_ == top_) return scroll(-1);
    if (row_ > 0) --row_;
  }

  // What an erased cell shows.
  ModelCell erased() const {
    ModelCell blank;
    // Only the pen's background carries over; bold, blink and reverse do not.
    if (behaviour_.erasesInPen) blank.background = pen_.background;
    return blank;
  }

  // The rows of the region up (positive) or down by `count`, blanks coming in.
  void scroll(int count) {
    const int height = bottom_ - top_ + 1;
    // A count larger than the region blanks all of it, just as its height would.
    count = std::clamp(count, -height, height);
    // Rows are read from the old cells and written to a copy, so neither direction overwrites a
    // row still to be moved. With the region at rows 2 to 5 and a count of 1, row 2 takes row 3
    // and row 5 comes in blank; with -1, row 5 takes row 4 and row 2 is blank.
    std::vector<ModelCell> moved(cells_);
    for (int row = top_; row <= bottom_; ++row) {
      const int from = row + count;
      for (int column = 0; column < columns_; ++column) {
        moved[at(row, column)] =
            from >= top_ && from <= bottom_ ? cells_[at(from, column)] : erased();
      }
    }
    cells_ = std::move(moved);
  }

  // Erases from first up to but not including last, leaving the cursor alone.
  void eraseCells(int row, int first, int last) {
    for (int column = first; column < last; ++column) cells_[at(row, column)] = erased();
  }

  void escape(unsigned char byte) {
    // Back to plain text unless a case below opens a longer sequence.
    state_ = State::kGround;
    switch (byte) {
      case '[':
        state_ = State::kControl;
        // One parameter exists from the start, -1 meaning it was not given, so back() and
        // parameters_[0] are valid in whatever follows.
        parameters_.assign(1, -1);
        private_ = false;
        return;
      case '(':
      case ')':
        state_ = State::kCharacterSet;
        return;
      case 'M':
        waiting_ = false;
        return reverseIndex();
      case 'D':
        waiting_ = false;
        return lineFeed();
      default:
        return refuse(std::string("ESC ") + static_cast<char>(byte));
    }
  }

  void control(unsigned char byte) {
    if (byte >= '0' && byte <= '9') {
      int& value = parameters_.back();
      // The -1 of a parameter not yet given counts as 0 before its first digit: "12" goes from -1
      // to 1 to 12.
      value = std::max(value, 0) * 10 + (byte - '0');
      return;
    }
    if (byte == ';') return parameters_.push_back(-1);
    if (byte == '?' || byte == '>' || byte == '=') {
      private_ = true;
      return;
    }
    state_ = State::kGround;
    // The mark only sets a flag, so that the rest of a private sequence is swallowed up to its
    // final byte and not printed as text.
    if (private_)
      return refuse(std::string("a private mode, CSI ? ... ") + static_cast<char>(byte));
    carryOut(static_cast<char>(byte));
  }

  // Zero and a missing parameter both give the default, so CSI 0 A moves up one row as CSI A does.
  // The erases read parameters_[0] themselves, because 0 is a choice of its own there.
  int parameter(std::size_t index, int otherwise) const {
    if (index >= parameters_.size() || parameters_[index] <= 0) return otherwise;
    return parameters_[index];
  }

  void carryOut(char command) {
    waiting_ = false;
    const int count = parameter(0, 1);
    switch (command) {
      case 'H':
      case 'f':
        row_ = std::clamp(parameter(0, 1) - 1, 0, rows_ - 1);
        column_ = std::clamp(parameter(1, 1) - 1, 0, columns_ - 1);
        return;
      case 'A':
        // A cursor at or below the region's top stops there; one above the region stops at the
        // screen's first row. With top_ at 4, moving up 9 from row 6 ends on row 4, and from row 2
        // on row 0.
        row_ = std::max(row_ >= top_ ? top_ : 0, row_ - count);
        return;
      case 'B':
        row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + count);
        return;
      case 'C':
        column_ = std::min(columns_ - 1, column_ + count);
        return;
      case 'D':
        column_ = std::max(0, column_ - count);
        return;
      case 'J':
        return eraseInScreen(std::max(parameters_[0], 0));
      case 'K':
        return eraseInLine(std::max(parameters_[0], 0));
      case 'm':
        return selectPen();
      case 'r':
        // Both margins are inclusive: "3;20" gives rows 2 to 19. With no parameters the region is
        // the whole screen again, as it is when fewer than two rows would be left.
        top_ = parameter(0, 1) - 1;
        bottom_ = std::min(parameter(1, rows_), rows_) - 1;
        if (top_ >= bottom_) {
          top_ = 0;
          bottom_ = rows_ - 1;
        }
        row_ = column_ = 0;
        return;
      case 'S':
        return scroll(count);
      case 'T':
        return scroll(-count);
      case 'x':
        // The console's own: the colours back to the terminal's.
        pen_.foreground = pen_.background = -1;
        return;
      default:
        return refuse(std::string("CSI ... ") + command);
    }
  }

  void eraseInLine(int which) {
    if (which == 0) return eraseCells(row_, column_, columns_);
    if (which == 1) return eraseCells(row_, 0, column_ + 1);
    if (which == 2) return eraseCells(row_, 0, columns_);
    refuse("CSI " + std::to_string(which) + " K");
  }

  void eraseInScreen(int which) {
    if (which == 1) return refuse("CSI 1 J");
    if (which == 0) eraseInLine(0);
    // For 0 the cursor's own row was erased from the cursor on just above, so the loop starts one
    // row below; for 2 it starts at the first row.
    for (int row = which == 0 ? row_ + 1 : 0; row < rows_; ++row) eraseCells(row, 0, columns_);
  }

  void selectPen() {
    for (std::size_t index = 0; index < parameters_.size(); ++index) {
      // CSI m without parameters holds a single -1, which becomes 0 and resets the pen.
      const int value = std::max(parameters_[index], 0);
      if (value == 0) {
        pen_ = ModelCell{};
      } else if (value == 1) {
        pen_.bold = true;
      } else if (value == 5) {
        pen_.blink = true;
      } else if (value == 7) {
        pen_.reverse = true;
      } else if (value == 10) {
        // the primary font, which is the only one
      } else if (value >= 30 && value <= 37) {
        pen_.foreground = value - 30;
      } else if (value == 39) {
        pen_.foreground = -1;
      } else if (value >= 40 && value <= 47) {
        pen_.background = value - 40;
      } else if (value == 49) {
        pen_.background = -1;
      } else if (value >= 90 && value <= 97) {
        // The bright colours follow the first eight: 94 gives 12, the same as 38;5;12.
        pen_.foreground = value - 90 + 8;
      } else if (value >= 100 && value <= 107) {
        pen_.background = value - 100 + 8;
      } else if ((value == 38 || value == 48) && parameter(index + 1, 0) == 5) {
        (value == 38 ? pen_.foreground : pen_.background) = parameter(index + 2, 0);
        // Steps over the 5 and the colour number, which would otherwise be read as codes of their
        // own.
        index += 2;
      } else {
        // The codes before an unknown one stay applied; those after it are skipped.
        return refuse("SGR " + std::to_string(value));
      }
    }
  }

  void refuse(const std::string& what) {
    if (!unknown_.empty()) unknown_ += ", ";
    unknown_ += what;
  }

  int rows_;
  int columns_;
  MarginAndErase behaviour_;
  std::vector<ModelCell> cells_;
  // The colours and modes for the characters to come; its own glyph is not used.
  ModelCell pen_;
  int row_ = 0;
  int column_ = 0;
  // Written at the last column, the cursor waits there to wrap.
  bool waiting_ = false;
  int top_ = 0;
  int bottom_;
  State state_ = State::kGround;
  std::vector<int> parameters_;
  bool private_ = false;
  char32_t character_ = 0;
  int pendingBytes_ = 0;
  std::string unknown_;
};

}  // namespace

// The class is local to this file, so this is how a test gets one; the caller owns it.
std::unique_ptr<ModelTerminal> makeSmallModelTerminal(int rows, int columns,
                                                      MarginAndErase behaviour) {
  return std::make_unique<SmallModelTerminal>(rows, columns, behaviour);
}

}  // namespace coursh::testing
