// Painting on model terminals, and what a cell of the screen model should look like there: its
// glyph, and its pen as the terminal numbers colours. A blank shows only its background, so only
// that is compared for it.
#include "support/painted_terminal.h"

#include <algorithm>
#include <array>

#include "services/terminal/terminal_strings.h"

namespace coursh::testing {
namespace {

// Paints screens with the program's own painter, feeds the bytes to models of a terminal and
// reports in words where they differ from the screen wanted. A row of this table and the result of
// describedTerminal for its name go into PaintedTerminal, which builds the painter and one or two
// models from them. The painter and the models live as long as that object, so each frame lands on
// whatever the earlier ones left. Both kinds of check return text, and an empty string means
// agreement.
constexpr ModelledTerminal kTerminals[] = {
    {"xterm-256color", {.autoMargin = true, .waitsAtMargin = true, .erasesInPen = true}, true},
    {"linux", {.autoMargin = true, .waitsAtMargin = true, .erasesInPen = true}, true},
    {"tmux-256color", {.autoMargin = true, .waitsAtMargin = true, .erasesInPen = false}, false},
    {"screen", {.autoMargin = true, .waitsAtMargin = true, .erasesInPen = false}, false},
    {"vt100", {.autoMargin = true, .waitsAtMargin = true, .erasesInPen = false}, false},
    {"ansi", {.autoMargin = true, .waitsAtMargin = false, .erasesInPen = false}, false},
    {"cons25", {.autoMargin = true, .waitsAtMargin = false, .erasesInPen = true}, false},
};

// A look that no colour number has: the terminal's default foreground, shown as a background by
// a reversed blank.
constexpr int kDefaultForeground = -3;

// What shows of a cell: all of it, or for a blank, its background alone.
ModelCell lookOf(const ModelCell& cell) {
  // Bold, blink and the foreground are dropped for a blank, so two blanks that differ only in
  // those compare equal.
  if (cell.glyph == U' ') {
    ModelCell blank;
    if (!cell.reverse) {
      blank.background = cell.background;
    } else {
      // A reversed blank shows its foreground: foreground 4 on background 7, reversed, looks the
      // same as a plain blank on background 4. A default foreground becomes -3, since -1 would
      // make it equal to a blank on the default background.
      blank.background = cell.foreground < 0 ? kDefaultForeground : cell.foreground;
    }
    return blank;
  }
  return cell;
}

// The first character of UTF-8 `text`.
char32_t firstCharacter(std::string_view text) {
  if (text.empty()) return U' ';
  const auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte tells how many continuation bytes follow, and the mask then keeps its payload
  // bits. For e2 96 88, more is 2 and the mask 0x0f, so the value goes from 0x2 to 0x96 to 0x2588.
  // A lone byte from 0x80 to 0xbf is taken as it stands.
  const int more = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
  char32_t character = more == 0 ? lead : lead & (0x3f >> more);
  // The second condition ends the loop early on a text cut off inside a character.
  for (std::size_t at = 1; at <= static_cast<std::size_t>(more) && at < text.size(); ++at) {
    character = (character << 6) | (static_cast<unsigned char>(text[at]) & 0x3f);
  }
  return character;
}

// Used for the messages and for the row text of showNotice; it writes at most three bytes, which
// reach U+FFFF.
std::string utf8(char32_t character) {
  std::string out;
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xc0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (character & 0x3f));
  }
  return out;
}

std::string describe(const ModelCell& look) {
  return "'" + utf8(look.glyph) + "' fg " + std::to_string(look.foreground) + " bg " +
         std::to_string(look.background) + (look.bold ? " bold" : "") +
         (look.blink ? " blink" : "") + (look.reverse ? " reverse" : "");
}

// The glyph and the pen go through the same tables the painter was given. Negative pen colours
// become -1, the models' number for a default colour.
ModelCell expectedCell(const Cell& cell, const Pen& pen, const GlyphTable& glyphs) {
  ModelCell expected;
  expected.glyph = firstCharacter(glyphs[cell.byte]);
  expected.foreground = pen.foreground >= 0 ? terminalColor(pen.foreground) : -1;
  expected.background = pen.background >= 0 ? terminalColor(pen.background) : -1;
  expected.bold = pen.bold;
  expected.blink = pen.blink;
  expected.reverse = pen.reverse;
  return expected;
}

// The limit holds for each model in each frame, so one badly wrong frame does not flood the test's
// output.
constexpr int kFaultsShown = 6;

}  // namespace

std::span<const ModelledTerminal> modelledTerminals() { return kTerminals; }

std::optional<DescribedTerminal> describedTerminal(const std::string& name) {
  // A non-empty result means the description could not be opened, so there is nothing to close.
  if (!openTerminalDescription(-1, name).empty()) return std::nullopt;
  DescribedTerminal described;
  // The colour mode comes first because the strings depend on it, and both are read before the
  // description is closed.
  described.colors = terminalColorMode();
  described.strings = painterStrings(described.colors);
  closeTerminalDescription();
  return described;
}

// Members are initialised in the order the class declares them: lastCellLeft_ and pens_ read the
// description before its strings are moved into painter_, which also needs pens_ and glyphs_ to be
// ready.
PaintedTerminal::PaintedTerminal(const ModelledTerminal& terminal, DescribedTerminal described,
                                 bool utf8, int rows, int columns)
    : lastCellLeft_(!described.strings.lastColumnKeepsRow),
      pens_(pensFor(described.colors)),
      glyphs_(glyphTable(utf8)),
      painter_(std::move(described.strings), pens_, glyphs_),
      rows_(rows),
      columns_(columns) {
  painter_.setTerminalRows(rows);
  models_.emplace_back("small model", makeSmallModelTerminal(rows, columns, terminal.behaviour));
  if (terminal.likeXterm) models_.emplace_back("libvterm", makeVtermTerminal(rows, columns));
}

std::string PaintedTerminal::show(const ScreenCells& cells, int cursorRow, int cursorColumn) {
  lastFrame_ = painter_.frame(cells, cursorRow, cursorColumn);
  std::string faults;
  for (auto& [kind, model] : models_) {
    // Every model gets the same bytes, so a fault reported by only one of them points to a
    // difference in terminal behaviour.
    model->write(lastFrame_);
    faults += faultsOf(*model, kind, cells, cursorRow, cursorColumn);
  }
  return faults;
}

std::string PaintedTerminal::showNotice(const std::vector<std::string>& lines) {
  lastFrame_ = painter_.notice(lines);
  std::string faults;
  for (auto& [kind, model] : models_) {
    model->write(lastFrame_);
    for (int row = 0; row < rows_; ++row) {
      // Rows below the notice are expected to be empty.
      const std::string line = row < static_cast<int>(lines.size())
                                   ? lines[static_cast<std::size_t>(row)]
                                   : std::string();
      std::string shown;
      bool plain = true;
      for (int column = 0; column < columns_; ++column) {
        const ModelCell cell = model->cell(row, column);
        // One coloured, bold or reversed cell marks the whole row, even a blank that the trimming
        // below removes from the text.
        plain =
            plain && cell.foreground == -1 && cell.background == -1 && !cell.bold && !cell.reverse;
        shown += utf8(cell.glyph);
      }
      // On a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
      // erased. A notice line must not end in a blank, or it could never match.
      shown.erase(shown.find_last_not_of(' ') + 1);
      if (shown != line || !plain) {
        faults.append(kind).append(": row ").append(std::to_string(row + 1));
        faults.append(" shows '").append(shown).append(plain ? "'\n" : "' not in plain colours\n");
      }
    }
  }
  return faults;
}

std::string PaintedTerminal::faultsOf(const ModelTerminal& model, std::string_view kind,
                                      const ScreenCells& cells, int cursorRow,
                                      int cursorColumn) const {
  std::string faults;
  int found = 0;
  auto fault = [&](const std::string& what) {
    // Faults past the limit are still counted: ten of them give six lines and then "4 more".
    if (++found <= kFaultsShown) faults += std::string(kind) + ": " + what + "\n";
  };
  if (!model.unknown().empty()) fault("sequences it does not know: " + model.unknown());
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const ModelCell shown = lookOf(model.cell(row, column));
      auto where = [row, column] {
        return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1);
      };
      if (row >= kScreenRows || column >= kScreenColumns) {
        // Outside the screen nothing is written (a scroll may blank it in a colour).
        if (shown.glyph != U' ') fault(where() + " (outside) shows " + describe(shown));
        // Such a position has no entry of its own in cells; the index below would run past the end
        // or into the next row.
        continue;
      }
      const Cell& cell =
          cells[static_cast<std::size_t>(row) * kScreenColumns + static_cast<std::size_t>(column)];
      const ModelCell wanted = lookOf(expectedCell(cell, pens_[cell.attribute], glyphs_));
      // A terminal that would scroll at the last cell of the screen is never written there.
      const bool leftOut = lastCellLeft_ && row == kScreenRows - 1 && column == kScreenColumns - 1;
      if (shown != wanted && !leftOut) {
        fault(where() + " shows " + describe(shown) + ", the screen " + describe(wanted));
      }
    }
  }
  // The caller counts from 1 and the models from 0. A cursor column beyond the last one is
  // expected on the last column.
  const int wantedRow = cursorRow - 1;
  const int wantedColumn = std::min(cursorColumn, kScreenColumns) - 1;
  if (model.cursorRow() != wantedRow || model.cursorColumn() != wantedColumn) {
    fault("the cursor is at row " + std::to_string(model.cursorRow() + 1) + " column " +
          std::to_string(model.cursorColumn() + 1) + ", the screen's at row " +
          std::to_string(wantedRow + 1) + " column " + std::to_string(wantedColumn + 1));
  }
  if (found > kFaultsShown) faults += std::to_string(found - kFaultsShown) + " more\n";
  return faults;
}

}  // namespace coursh::testing
