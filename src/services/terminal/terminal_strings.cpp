// Reading the terminal's description through terminfo's public calls: each capability by its
// name (tigetstr, tigetflag, tigetnum), and a string with numbers in it (a cursor move, a region,
// a colour) formatted by tiparm when used. The strings the painter keeps are copies, so they stay
// good however long the painter lives.
#include "services/terminal/terminal_strings.h"

#include <term.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace coursh {
namespace {

// A string capability as written, or null where the terminal has none (absent or cancelled).
const char* capability(const char* name) {
  const char* value = tigetstr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's mark of a name that is no string
  if (value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

// The capability without its padding, empty where the terminal has none.
std::string text(const char* name) {
  const char* value = capability(name);
  return value == nullptr ? std::string() : withoutPadding(value);
}

bool has(const char* name) { return capability(name) != nullptr; }

bool flag(const char* name) { return tigetflag(name) > 0; }

// A numeric capability, or 0 where the terminal has none (-1) or the name is none (-2).
int number(const char* name) { return std::max(tigetnum(name), 0); }

// A capability of numbers, kept without its padding and formatted by tiparm with each use.
class Parameterized {
 public:
  explicit Parameterized(const char* name) : text_(text(name)) {}
  // Empty where the capability cannot be formatted.
  std::string operator()(int first, int second = 0) const {
    const char* formatted = tiparm(text_.c_str(), first, second);
    return formatted == nullptr ? std::string() : std::string(formatted);
  }
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
};

// Writing the last column leaves the cursor on its row: either no automatic margin, or one that
// waits for the next character.
bool lastColumnKeepsRow() { return !flag("am") || flag("xenl"); }

void addColorStrings(TerminalStrings& strings) {
  // setaf and setab number the colours as ANSI does; the older setf and setb as the console does.
  const bool ansi = has("setaf") && has("setab");
  auto format = [ansi](const char* name) {
    return [ansi, color = Parameterized(name)](int console) {
      return color(ansi ? terminalColor(console) : console);
    };
  };
  strings.foreground = format(ansi ? "setaf" : "setf");
  strings.background = format(ansi ? "setab" : "setb");
}

void addCursorMoves(TerminalStrings& strings) {
  strings.carriageReturn = text("cr");
  strings.lineFeed = text("cud1");
  if (Parameterized right("cuf"); !right.empty()) {
    strings.right = [right](int count) { return right(count); };
  }
  if (Parameterized up("cuu"); !up.empty()) {
    strings.up = [up](int count) { return up(count); };
  } else if (std::string upOne = text("cuu1"); !upOne.empty()) {
    strings.up = [upOne](int count) {
      std::string way;
      for (int step = 0; step < count; ++step) way += upOne;
      return way;
    };
  }
  strings.moveTo = [place = Parameterized("cup")](int row, int column) {
    return place(row, column);
  };
}

void addScrolling(TerminalStrings& strings) {
  Parameterized region("csr");
  if (region.empty()) return;
  strings.scrollRegion = [region](int top, int bottom) { return region(top, bottom); };
  strings.scrollUp = text("ind");
  strings.scrollDown = text("ri");
}

}  // namespace

std::string openTerminalDescription(int fd) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set";
  return openTerminalDescription(fd, term);
}

std::string openTerminalDescription(int fd, const std::string& term) {
  int status = 0;
  // 0 is OK: success.
  if (setupterm(term.c_str(), fd, &status) == 0) return {};
  std::string name = "TERM=" + term;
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

bool canPlaceCursor() { return cur_term != nullptr && has("cup"); }

TerminalSize describedSize() { return {std::max(number("lines"), 1), std::max(number("cols"), 1)}; }

ColorMode terminalColorMode() {
  const bool ansi = has("setaf") && has("setab");
  const bool console = has("setf") && has("setb");
  if (!ansi && !console) return ColorMode::kNone;
  return colorModeFor(number("colors"), number("pairs"));
}

TerminalStrings painterStrings(ColorMode mode) {
  const bool colors = mode != ColorMode::kNone;
  TerminalStrings strings;
  strings.reset = text("sgr0") + (colors ? text("op") : std::string());
  strings.clearScreen = text("clear");
  // Without a clear the painter's first frame still draws every cell of the 80x25 area.
  if (strings.clearScreen.empty()) strings.clearScreen = Parameterized("cup")(0, 0);
  strings.lastColumnKeepsRow = lastColumnKeepsRow();
  // Where the terminal clears in its own background, blanks are written out instead.
  if (flag("bce")) strings.clearToLineEnd = text("el");
  strings.bold = text("bold");
  strings.blink = text("blink");
  strings.reverse = text("rev");
  if (colors) addColorStrings(strings);
  addCursorMoves(strings);
  addScrolling(strings);
  return strings;
}

TerminalModeStrings modeStrings() {
  std::string pasteOn = text("BE");
  std::string pasteOff = text("BD");
  std::string alternateOn = text("smcup");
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
  modes.enter = alternateOn + text("smkx") + pasteOn;
  modes.leave = text("cnorm") + text("rmkx") + pasteOff + text("rmcup");
  modes.hideCursor = text("civis");
  modes.showCursor = text("cnorm");
  modes.ring = text("bel");
  if (modes.ring.empty()) modes.ring = text("flash");
  modes.alternateScreen = !alternateOn.empty();
  return modes;
}

std::vector<KeyCapability> keyCapabilities() {
  std::vector<KeyCapability> keys;
  if (cur_term == nullptr) return keys;
  for (const char* const* name = strnames; *name != nullptr; ++name) {
    if ((*name)[0] != 'k') continue;
    if (const char* bytes = capability(*name)) keys.push_back({*name, bytes});
  }
  return keys;
}

}  // namespace coursh
