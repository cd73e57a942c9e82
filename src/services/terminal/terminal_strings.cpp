// Reading the terminal's description. The standard capabilities are read through term.h's own
// names of them (cursor_address ...), which index the description's arrays: no capability is
// looked up by its name but the two of bracketed paste. A string with numbers in it (a cursor
// move, a region) is formatted by tiparm, except in the form nearly every terminal has,
// "PREFIX%i%p1%dMIDDLE%p2%dEND", which is put together here without a formatting; the colours are
// formatted when first used.
#include "services/terminal/terminal_strings.h"

#include <term.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace coursh {
namespace {

// A string of the description, or null where the terminal has none: terminfo marks a cancelled
// one with the address -1.
const char* valid(const char* value) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

std::string text(const char* value) {
  value = valid(value);
  return value == nullptr ? std::string() : withoutPadding(value);
}

// The description as term.h shows it, for reading.
const TERMTYPE& description() { return *reinterpret_cast<const TERMTYPE*>(cur_term); }

// An extended capability (a name of the description's own, such as BE), found among the
// description's extended strings; tigetstr would first make a table of every name.
std::string extendedText(std::string_view name) {
#if NCURSES_XNAMES
  const TERMTYPE& type = description();
  const int first = type.num_Strings - type.ext_Strings;
  const int names = type.ext_Booleans + type.ext_Numbers;
  for (int string = 0; string < type.ext_Strings; ++string) {
    if (name == type.ext_Names[names + string]) return text(type.Strings[first + string]);
  }
  return {};
#else
  return text(tigetstr(std::string(name).c_str()));
#endif
}

bool flag(int value) { return value > 0; }

// The last cell of the screen can be written without scrolling it: either no automatic margin,
// or one that waits for the next character.
bool writesTheLastCell() { return !flag(auto_right_margin) || flag(eat_newline_glitch); }

// A parameterised string of one or two numbers in the common form, split at its numbers.
struct NumberForm {
  std::string parts[3];
  int numbers = 0;
  int added = 0;  // %i: the numbers count from 1
};

// "%p1%d" or "%p2%d" at the front of `text`, for parameter `which`.
bool takeNumber(std::string_view& text, int which) {
  const char expected[] = {'%', 'p', static_cast<char>('0' + which), '%', 'd'};
  if (text.substr(0, sizeof expected) != std::string_view(expected, sizeof expected)) return false;
  text.remove_prefix(sizeof expected);
  return true;
}

// Literal text up to the next '%': nothing of it may be a formatting.
std::string takeLiteral(std::string_view& text) {
  std::size_t end = text.find('%');
  std::string literal(text.substr(0, end));
  text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  return literal;
}

std::optional<NumberForm> numberForm(std::string_view text, int numbers) {
  NumberForm form;
  form.numbers = numbers;
  form.parts[0] = takeLiteral(text);
  if (text.starts_with("%i")) {
    form.added = 1;
    text.remove_prefix(2);
    form.parts[0] += takeLiteral(text);
  }
  for (int which = 1; which <= numbers; ++which) {
    if (!takeNumber(text, which)) return std::nullopt;
    form.parts[which] = takeLiteral(text);
  }
  if (!text.empty()) return std::nullopt;
  return form;
}

void appendNumber(std::string& out, int number) {
  char digits[12];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, end);
}

// Formats capability `text` with `first` and `second`: by its form where it has the common one.
class NumberString {
 public:
  NumberString(const char* text, int numbers)
      : text_(text), form_(numberForm(withoutPadding(text), numbers)) {}
  std::string operator()(int first, int second = 0) const {
    if (!form_) return withoutPadding(tiparm(text_, first, second));
    std::string out = form_->parts[0];
    appendNumber(out, first + form_->added);
    out += form_->parts[1];
    if (form_->numbers < 2) return out;
    appendNumber(out, second + form_->added);
    out += form_->parts[2];
    return out;
  }

 private:
  const char* text_;
  std::optional<NumberForm> form_;
};

void addColorStrings(TerminalStrings& strings) {
  // setaf and setab number the colours as ANSI does; the older setf and setb as the console does.
  const char* foreground = valid(set_a_foreground);
  const char* background = valid(set_a_background);
  bool ansi = foreground != nullptr && background != nullptr;
  if (!ansi) {
    foreground = valid(set_foreground);
    background = valid(set_background);
  }
  auto format = [ansi](const char* color) {
    return [ansi, color](int number) {
      return withoutPadding(tiparm(color, ansi ? terminalColor(number) : number));
    };
  };
  strings.foreground = format(foreground);
  strings.background = format(background);
}

void addCursorMoves(TerminalStrings& strings) {
  strings.carriageReturn = text(carriage_return);
  strings.lineFeed = text(cursor_down);
  if (const char* right = valid(parm_right_cursor)) {
    strings.right = [form = NumberString(right, 1)](int count) { return form(count); };
  }
  if (const char* up = valid(parm_up_cursor)) {
    strings.up = [form = NumberString(up, 1)](int count) { return form(count); };
  } else if (std::string upOne = text(cursor_up); !upOne.empty()) {
    strings.up = [upOne](int count) {
      std::string way;
      for (int step = 0; step < count; ++step) way += upOne;
      return way;
    };
  }
  strings.moveTo = [form = NumberString(valid(cursor_address), 2)](int row, int column) {
    return form(row, column);
  };
}

void addScrolling(TerminalStrings& strings) {
  const char* region = valid(change_scroll_region);
  if (region == nullptr) return;
  strings.scrollRegion = [form = NumberString(region, 2)](int top, int bottom) {
    return form(top, bottom);
  };
  strings.scrollUp = text(scroll_forward);
  strings.scrollDown = text(scroll_reverse);
}

}  // namespace

std::string openTerminalDescription(int fd) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set";
  int status = 0;
  // 0 is OK: success.
  if (setupterm(nullptr, fd, &status) == 0) return {};
  std::string name = "TERM=" + std::string(term);
  if (status == -1) return "no terminal database (terminfo) to look up " + name + " in";
  if (status == 1) return name + " is a terminal that prints on paper";
  return name + " is not in the terminal database (terminfo)";
}

void closeTerminalDescription() {
  if (cur_term == nullptr) return;
  del_curterm(set_curterm(nullptr));
}

std::string terminalName() {
  const char* term = std::getenv("TERM");
  return term == nullptr ? std::string() : std::string(term);
}

std::string withoutPadding(std::string_view text) {
  std::string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t close = text.find('>', i);
    if (text.compare(i, 2, "$<") == 0 && close != std::string_view::npos) {
      i = close;
      continue;
    }
    kept += text[i];
  }
  return kept;
}

bool canPlaceCursor() { return cur_term != nullptr && valid(cursor_address) != nullptr; }

TerminalSize describedSize() { return {std::max<int>(lines, 1), std::max<int>(columns, 1)}; }

ColorMode terminalColorMode() {
  bool ansi = valid(set_a_foreground) != nullptr && valid(set_a_background) != nullptr;
  bool console = valid(set_foreground) != nullptr && valid(set_background) != nullptr;
  if (!ansi && !console) return ColorMode::kNone;
  return colorModeFor(max_colors, max_pairs);
}

TerminalStrings painterStrings(ColorMode mode) {
  bool colors = mode != ColorMode::kNone;
  TerminalStrings strings;
  strings.reset = text(exit_attribute_mode) + (colors ? text(orig_pair) : std::string());
  strings.clearScreen = text(clear_screen);
  // Without a clear the painter's first frame still draws every cell of the 80x25 area.
  if (strings.clearScreen.empty()) strings.clearScreen = NumberString(cursor_address, 2)(0, 0);
  strings.writesLastCell = writesTheLastCell();
  // Where the terminal clears in its own background, blanks are written out instead.
  if (flag(back_color_erase)) strings.clearToLineEnd = text(clr_eol);
  strings.bold = text(enter_bold_mode);
  strings.blink = text(enter_blink_mode);
  strings.reverse = text(enter_reverse_mode);
  if (colors) addColorStrings(strings);
  addCursorMoves(strings);
  addScrolling(strings);
  return strings;
}

TerminalModeStrings modeStrings() {
  std::string pasteOn = extendedText("BE");
  std::string pasteOff = extendedText("BD");
  std::string alternateOn = text(enter_ca_mode);
  // Bracketed paste, where the terminal has it: its own strings, or xterm's where it speaks
  // xterm's private modes (its alternate screen is one); nothing elsewhere.
  if ((pasteOn.empty() || pasteOff.empty()) && alternateOn.starts_with("\x1b[?")) {
    pasteOn = "\x1b[?2004h";
    pasteOff = "\x1b[?2004l";
  } else if (pasteOn.empty() || pasteOff.empty()) {
    pasteOn.clear();
    pasteOff.clear();
  }
  TerminalModeStrings modes;
  modes.enter = alternateOn + text(keypad_xmit) + pasteOn;
  modes.leave = text(cursor_normal) + text(keypad_local) + pasteOff + text(exit_ca_mode);
  modes.hideCursor = text(cursor_invisible);
  modes.showCursor = text(cursor_normal);
  modes.ring = text(bell);
  if (modes.ring.empty()) modes.ring = text(flash_screen);
  modes.alternateScreen = !alternateOn.empty();
  return modes;
}

std::vector<KeyCapability> keyCapabilities() {
  std::vector<KeyCapability> keys;
  if (cur_term == nullptr) return keys;
  const TERMTYPE& type = description();
  for (int index = 0; index < STRCOUNT; ++index) {
    const char* bytes = valid(type.Strings[index]);
    if (bytes != nullptr && strnames[index][0] == 'k') keys.push_back({strnames[index], bytes});
  }
  return keys;
}

}  // namespace coursh
