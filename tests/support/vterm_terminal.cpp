// libvterm as a model terminal: its screen read back cell by cell, and every control sequence it
// does not know named through its fallbacks.
#include <vterm.h>

#include "support/model_terminal.h"

namespace coursh::testing {
namespace {

// Runs the bytes through libvterm and translates its screen into the model's cells. The
// constructor ties the library's fallbacks to the object, so that controls it does not recognise
// during write() are collected in unknown(). Colours become palette indexes, with -1 for the
// terminal's default and -2 for a direct RGB value; the default is tested first because its flag
// can accompany either kind of colour.
int colorOf(const VTermColor& color) {
  if ((color.type & VTERM_COLOR_DEFAULT_MASK) != 0) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&color)) return -2;  // a colour the painter never sets
  return color.indexed.idx;
}

class VtermTerminal : public ModelTerminal {
 public:
  VtermTerminal(int rows, int columns) : terminal_(vterm_new(rows, columns)) {
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    vterm_screen_reset(screen_, 1);
    // The library keeps this pointer and hands it back as user, so the object must stay at its
    // address; copying is deleted for that, and because two copies would free one terminal twice.
    vterm_screen_set_unrecognised_fallbacks(screen_, &kFallbacks, this);
  }
  ~VtermTerminal() override { vterm_free(terminal_); }
  VtermTerminal(const VtermTerminal&) = delete;
  VtermTerminal& operator=(const VtermTerminal&) = delete;

  void write(std::string_view bytes) override {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
  }

  ModelCell cell(int row, int column) const override {
    VTermScreenCell shown{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &shown);
    ModelCell cell;
    // An empty cell holds 0, which reads as a blank. Combining characters after the first are left
    // out.
    cell.glyph = shown.chars[0] == 0 ? U' ' : static_cast<char32_t>(shown.chars[0]);
    cell.foreground = colorOf(shown.fg);
    cell.background = colorOf(shown.bg);
    cell.bold = shown.attrs.bold != 0;
    cell.blink = shown.attrs.blink != 0;
    cell.reverse = shown.attrs.reverse != 0;
    return cell;
  }

  int cursorRow() const override { return cursor().row; }
  int cursorColumn() const override { return cursor().col; }
  const std::string& unknown() const override { return unknown_; }

 private:
  VTermPos cursor() const {
    VTermPos position{};
    // The cursor belongs to libvterm's state layer, not to its screen layer.
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
    return position;
  }

  static VtermTerminal& of(void* user) { return *static_cast<VtermTerminal*>(user); }
  void note(const std::string& what) {
    if (!unknown_.empty()) unknown_ += ", ";
    unknown_ += what;
  }
  static int unknownControl(unsigned char control, void* user) {
    of(user).note("control byte " + std::to_string(control));
    // A nonzero result tells the library that the control was dealt with.
    return 1;
  }
  static int unknownEscape(const char* bytes, size_t length, void* user) {
    of(user).note("ESC " + std::string(bytes, length));
    return 1;
  }
  static int unknownControlSequence(const char* /*leader*/, const long* /*arguments*/,
                                    int /*count*/, const char* /*intermediates*/, char command,
                                    void* user) {
    of(user).note(std::string("CSI ... ") + command);
    return 1;
  }
  // The kinds of sequence whose slot is null leave no mark in unknown().
  static constexpr VTermParserCallbacks kFallbacks = {
      nullptr, unknownControl, unknownEscape, unknownControlSequence, nullptr, nullptr, nullptr};

  VTerm* terminal_;
  // Belongs to terminal_ and is freed with it.
  VTermScreen* screen_;
  std::string unknown_;
};

}  // namespace

std::unique_ptr<ModelTerminal> makeVtermTerminal(int rows, int columns) {
  return std::make_unique<VtermTerminal>(rows, columns);
}

}  // namespace coursh::testing
