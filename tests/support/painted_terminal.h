// The painter on a model terminal: each frame painted with a terminal's own strings (from its
// description) is fed to models of that terminal, and what they show is compared with the screen
// model, cell by cell and colour by colour, and the cursor.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/terminal/terminal_colors.h"
#include "services/terminal/terminal_glyphs.h"
#include "services/terminal/terminal_painter.h"
#include "support/model_terminal.h"

namespace coursh::testing {

// A terminal that the painter is tried on: TERM, and how the terminal itself behaves.
struct ModelledTerminal {
  const char* name;
  MarginAndErase behaviour;
  // It behaves as xterm does, so libvterm models it too.
  bool likeXterm;
};

// The terminals of the end-to-end walks, and two whose automatic margin wraps at once.
std::span<const ModelledTerminal> modelledTerminals();

// What the painter is given for a terminal, read from its description (closed again at once).
struct DescribedTerminal {
  TerminalStrings strings;
  ColorMode colors = ColorMode::kNone;
};
// Nothing where the terminal database has no description of that name.
std::optional<DescribedTerminal> describedTerminal(const std::string& name);

class PaintedTerminal {
 public:
  PaintedTerminal(const ModelledTerminal& terminal, DescribedTerminal described, bool utf8,
                  int rows = kScreenRows, int columns = kScreenColumns);

  // Paints `cells` with the cursor at `cursorRow`, `cursorColumn` (from 1) and feeds the bytes to
  // every model: empty where each shows the screen, else what differs.
  std::string show(const ScreenCells& cells, int cursorRow, int cursorColumn);
  // Paints the notice of a terminal too small: empty where each model shows `lines` from its top
  // left in the terminal's own colours and nothing else, else what differs.
  std::string showNotice(const std::vector<std::string>& lines);
  TerminalPainter& painter() { return painter_; }
  // The bytes of the last frame.
  const std::string& lastFrame() const { return lastFrame_; }

 private:
  std::string faultsOf(const ModelTerminal& model, std::string_view kind, const ScreenCells& cells,
                       int cursorRow, int cursorColumn) const;

  // The terminal would scroll at the last cell of the screen, so the painter leaves it.
  bool lastCellLeft_;
  std::array<Pen, 256> pens_;
  const GlyphTable& glyphs_;
  TerminalPainter painter_;
  int rows_;
  int columns_;
  std::vector<std::pair<std::string, std::unique_ptr<ModelTerminal>>> models_;
  std::string lastFrame_;
};

}  // namespace coursh::testing
