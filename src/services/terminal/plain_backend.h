// The plain console (--plain), for screen readers and braille displays: keys are read as on the
// terminal back end, but nothing is painted. Before each key the rows that changed are written as
// plain lines of text, so a screen reader reads each new screen once, top to bottom, as it reads a
// shell. No escape sequence is ever sent; the bell is BEL.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "services/console/console_backend.h"
#include "services/console/screen.h"
#include "services/terminal/interactive_backend.h"
#include "services/terminal/terminal_glyphs.h"

namespace coursh {

// The rows of the screen that changed since the last look, as lines of their glyphs, trailing
// blanks trimmed and blank rows left out; after forget(), every row. The glyphs are kept by
// reference: the table outlives the transcript.
class PlainTranscript {
 public:
  explicit PlainTranscript(const GlyphTable& glyphs) : glyphs_(glyphs) {}

  std::string changedRows(const Screen& screen);
  void forget() { known_ = false; }

 private:
  const GlyphTable& glyphs_;
  std::array<std::string, kScreenRows> written_;
  bool known_ = false;
};

// Null when standard input is no terminal, with `whyNot` saying so.
std::unique_ptr<ConsoleBackend> makePlainBackend(const TerminalOptions& options,
                                                 std::string& whyNot);

}  // namespace coursh
