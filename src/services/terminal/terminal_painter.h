// The bytes that bring a terminal from what it shows to the next screen: only the cells that
// changed, one cursor move per stretch of them (the shortest of CR LF, a move right and a move to
// the row and column), a colour change only where the colour changes, and a clear to the line end
// for a blank tail where the terminal clears in the current colour and that is shorter, and
// rows that moved scrolled into place within a region of just those rows (never row 25), which
// stays set until the rows that move are others.
// It knows the terminal only through the strings it is given, so it needs no terminal to test.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/console/screen.h"
#include "services/terminal/terminal_glyphs.h"

namespace coursh {

// How one cell attribute is shown: a foreground and a background (indexes into the colour strings;
// -1 for none), and the modes that stand in where colours are missing.
struct Pen {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Pen&) const = default;
};

// The terminal's own strings for what the painter does.
struct TerminalStrings {
  std::string reset;           // plain attributes and the terminal's own colours
  std::string clearScreen;     // blanks the whole terminal and puts the cursor home
  std::string clearToLineEnd;  // empty where it would not clear in the current
                               // background
  // Whether writing the last column leaves the cursor on its row (no automatic margin, or one
  // that waits for the next character). Where not, the cursor has already gone to the next row:
  // its place is then unknown, and the last cell of the screen is never written (it would scroll).
  bool lastColumnKeepsRow = true;
  std::string bold;
  std::string blink;
  std::string reverse;
  // A foreground (console colour 0 to 15) and a background (0 to 7) as the terminal sets them;
  // each formatted once, when first used. Empty where the terminal is shown without colours.
  std::function<std::string(int color)> foreground;
  std::function<std::string(int color)> background;
  // The cursor to a row and column, both from 0.
  std::function<std::string(int row, int column)> moveTo;
  // Shorter ways, each empty where the terminal has none: to the start of the row, down one row
  // (the column kept), and right by a number of columns.
  std::string carriageReturn;
  std::string lineFeed;
  std::function<std::string(int columns)> right;
  // Up by a number of rows; empty where the terminal has no way.
  std::function<std::string(int rows)> up;
  // Scrolling: the rows from `top` to `bottom` (from 0) become the scrolling region; the cursor is
  // then anywhere. Empty where the terminal has no such region. Once set, a line feed on the
  // region's last row scrolls it, so no move steps down past it.
  std::function<std::string(int top, int bottom)> scrollRegion;
  std::string scrollUp;    // at the bottom of the region, moves its rows up by one
  std::string scrollDown;  // at the top of the region, moves its rows down by one
};

using ScreenCells = std::array<Cell, static_cast<std::size_t>(kScreenRows* kScreenColumns)>;

class TerminalPainter {
 public:
  // `pens` says how each attribute byte is shown, `glyphs` the bytes that show each cell byte (each
  // one column wide).
  TerminalPainter(TerminalStrings strings, const std::array<Pen, 256>& pens,
                  const GlyphTable& glyphs);

  // The bytes that show `cells` with the cursor at `cursorRow`, `cursorColumn` (from 1; column 81
  // shows on column 80). After forget() they clear the terminal and draw every cell.
  std::string frame(const ScreenCells& cells, int cursorRow, int cursorColumn);
  // What the terminal shows is no longer known (another program wrote to it, or it was resized).
  void forget();
  // The bytes that leave the terminal in plain attributes and its own colours, for whoever writes
  // to it next; the pen is then plain.
  std::string plain();
  // plain(), and the scrolling region over all the terminal's rows again where it may be set:
  // what the terminal is left in for whoever writes to it next.
  std::string release();
  // What a crash writes, whatever the painter last set: plain(), and a region over every row.
  std::string handBack() const;
  // The cursor to the start of the terminal's last row.
  std::string toLastRow() const { return strings_.moveTo(terminalRows_ - 1, 0); }
  // The terminal's own number of rows, which a region over all of them takes.
  void setTerminalRows(int rows) { terminalRows_ = rows; }
  // The bytes that clear the terminal and show `lines` from its top left in plain attributes (a
  // terminal of any size); what the terminal shows is then unknown.
  std::string notice(const std::vector<std::string>& lines);
  // The cells of the last frame.
  const ScreenCells& shown() const { return shown_; }

 private:
  void setPen(const Pen& pen, std::string& out);
  void moveTo(int row, int column, std::string& out);
  std::string shortestMove(int row, int column) const;
  void usePen(std::uint8_t attribute, std::string& out);
  void paintRow(const ScreenCells& cells, int row, bool all, std::string& out);
  int clearedTail(const Cell* now, int first, int last) const;
  void writeStretches(const Cell* now, const Cell* was, bool all, int row, int column, int end,
                      std::string& out);
  // When the rows of the scrolling area have moved up or down by a few rows, moves what the
  // terminal shows the same way, for the rows that came to their new place to cost nothing.
  void scrollLikeTheScreen(const ScreenCells& cells, std::string& out);
  // A shift of the rows from `top` to `bottom` (from 0): up when positive, down when negative.
  struct Scroll {
    int shift = 0;
    int top = 0;
    int bottom = 0;
  };
  Scroll bestScroll(const ScreenCells& cells) const;
  void moveShownRows(const Scroll& scroll);
  std::optional<Cell> scrolledInBlank() const;

  TerminalStrings strings_;
  std::array<Pen, 256> pens_;
  GlyphTable glyphs_;
  // The fewest bytes a move by row and column takes (to the top left).
  std::size_t shortestPlacement_;
  std::array<std::string, 16> foregrounds_;
  std::array<std::string, 8> backgrounds_;
  std::array<bool, 256> blank_{};       // the glyph is a blank
  std::array<char, 256> singleByte_{};  // the glyph when it is one byte, else 0
  ScreenCells shown_{};
  bool known_ = false;
  // Rows whose cells the terminal blanked in a colour of its own choosing: drawn whole.
  std::array<bool, kScreenRows> rowUnknown_{};
  Pen pen_{};
  bool penKnown_ = false;
  // The attribute the pen was last set for, or kNoAttribute; saves comparing pens cell by cell.
  static constexpr int kNoAttribute = -1;
  int penAttribute_ = kNoAttribute;
  // Where the cursor is, from 0; -1 when unknown (after the last column it waits to wrap, or has
  // wrapped already).
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  // The scrolling region: the terminal's whole height, the rows from regionTop_ to
  // regionBottom_, or maybe either (after a resize, which some terminals answer by a region over
  // all rows).
  enum class Region { kWhole, kScrolling, kUnknown };
  Region region_ = Region::kWhole;
  int regionTop_ = 0;
  int regionBottom_ = kScreenRows - 1;
  int terminalRows_ = kScreenRows;
};

}  // namespace coursh
