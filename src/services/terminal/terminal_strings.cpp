// Reading the terminal's description. A string with numbers in it (a cursor move, a region) is
// formatted by tiparm, except in the form nearly every terminal has, "PREFIX%i%p1%dMIDDLE%p2%dEND",
// which is put together here without a formatting, a cache or an allocation of libtinfo's.
#include "services/terminal/terminal_strings.h"

#include <term.h>

#include <charconv>
#include <cstdlib>
#include <optional>

namespace coursh {
namespace {

constexpr int kBackgrounds = 8;

// A string capability, or null when the terminal has none.
const char* capability(const char* name) {
  if (cur_term == nullptr) return nullptr;
  char* value = tigetstr(name);
  // terminfo marks a capability that is no string with the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

bool hasFlag(const char* name) { return cur_term != nullptr && tigetflag(name) > 0; }

// The last cell of the screen can be written without scrolling it: either no automatic margin,
// or one that waits for the next character.
bool writesTheLastCell() { return !hasFlag("am") || hasFlag("xenl"); }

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

void addColorStrings(TerminalStrings& strings, ColorMode mode) {
  // setaf and setab number the colours as ANSI does; the older setf and setb as the console does.
  const char* foreground = capability("setaf");
  const char* background = capability("setab");
  bool ansi = foreground != nullptr && background != nullptr;
  if (!ansi) {
    foreground = capability("setf");
    background = capability("setb");
  }
  auto number = [ansi](int color) { return ansi ? terminalColor(color) : color; };
  for (int color = 0; color < foregroundsOf(mode); ++color) {
    strings.foregrounds.push_back(withoutPadding(tiparm(foreground, number(color))));
  }
  for (int color = 0; color < kBackgrounds; ++color) {
    strings.backgrounds.push_back(withoutPadding(tiparm(background, number(color))));
  }
}

void addCursorMoves(TerminalStrings& strings) {
  strings.carriageReturn = capabilityText("cr");
  strings.lineFeed = capabilityText("cud1");
  if (const char* right = capability("cuf")) {
    strings.right = [form = NumberString(right, 1)](int count) { return form(count); };
  }
  if (const char* up = capability("cuu")) {
    strings.up = [form = NumberString(up, 1)](int count) { return form(count); };
  } else if (std::string upOne = capabilityText("cuu1"); !upOne.empty()) {
    strings.up = [upOne](int count) {
      std::string way;
      for (int step = 0; step < count; ++step) way += upOne;
      return way;
    };
  }
  strings.moveTo = [form = NumberString(capability("cup"), 2)](int row, int column) {
    return form(row, column);
  };
}

void addScrolling(TerminalStrings& strings) {
  const char* region = capability("csr");
  if (region == nullptr) return;
  strings.scrollRegion = [form = NumberString(region, 2)](int top, int bottom) {
    return form(top, bottom);
  };
  strings.scrollUp = capabilityText("ind");
  strings.scrollDown = capabilityText("ri");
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

std::string capabilityText(const char* name) {
  const char* value = capability(name);
  return value == nullptr ? std::string() : withoutPadding(value);
}

int capabilityNumber(const char* name) { return cur_term == nullptr ? -1 : tigetnum(name); }

bool canPlaceCursor() { return capability("cup") != nullptr; }

ColorMode terminalColorMode() {
  bool ansi = capability("setaf") != nullptr && capability("setab") != nullptr;
  bool console = capability("setf") != nullptr && capability("setb") != nullptr;
  if (!ansi && !console) return ColorMode::kNone;
  return colorModeFor(capabilityNumber("colors"), capabilityNumber("pairs"));
}

TerminalStrings painterStrings(ColorMode mode) {
  bool colors = mode != ColorMode::kNone;
  TerminalStrings strings;
  strings.reset = capabilityText("sgr0") + (colors ? capabilityText("op") : std::string());
  strings.clearScreen = capabilityText("clear");
  // Without a clear the painter's first frame still draws every cell of the 80x25 area.
  if (strings.clearScreen.empty()) strings.clearScreen = NumberString(capability("cup"), 2)(0, 0);
  strings.writesLastCell = writesTheLastCell();
  // Where the terminal clears in its own background, blanks are written out instead.
  if (hasFlag("bce")) strings.clearToLineEnd = capabilityText("el");
  strings.bold = capabilityText("bold");
  strings.blink = capabilityText("blink");
  strings.reverse = capabilityText("rev");
  if (colors) addColorStrings(strings, mode);
  addCursorMoves(strings);
  addScrolling(strings);
  return strings;
}

TerminalModeStrings modeStrings() {
  std::string pasteOn = capabilityText("BE");
  std::string pasteOff = capabilityText("BD");
  std::string alternateOn = capabilityText("smcup");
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
  modes.enter = alternateOn + capabilityText("smkx") + pasteOn;
  modes.leave =
      capabilityText("cnorm") + capabilityText("rmkx") + pasteOff + capabilityText("rmcup");
  modes.hideCursor = capabilityText("civis");
  modes.showCursor = capabilityText("cnorm");
  modes.ring = capabilityText("bel");
  if (modes.ring.empty()) modes.ring = capabilityText("flash");
  modes.alternateScreen = !alternateOn.empty();
  return modes;
}

}  // namespace coursh
