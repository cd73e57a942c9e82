// Reading the terminal's description. Every string is formatted once here, so that painting only
// appends bytes.
#include "services/terminal/terminal_strings.h"

#include <curses.h>
#include <term.h>

#include <array>
#include <memory>

#include "services/console/screen.h"

namespace coursh {
namespace {

constexpr int kBackgrounds = 8;

// A string capability, or null when the terminal has none.
const char* capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // curses marks a capability that is no string with the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

bool hasFlag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// The last cell of the screen can be written without scrolling it: either no automatic margin,
// or one that waits for the next character.
bool writesTheLastCell() { return !hasFlag("am") || hasFlag("xenl"); }

void addColorStrings(TerminalStrings& strings, ColorMode mode, const char* foreground,
                     const char* background) {
  for (int color = 0; color < foregroundsOf(mode); ++color) {
    strings.foregrounds.push_back(withoutPadding(tiparm(foreground, terminalColor(color))));
  }
  for (int color = 0; color < kBackgrounds; ++color) {
    strings.backgrounds.push_back(withoutPadding(tiparm(background, terminalColor(color))));
  }
}

// A move costs a formatting of the string: each place is formatted when first wanted, once.
void addCursorMoves(TerminalStrings& strings, const char* moveTo) {
  strings.carriageReturn = capabilityText("cr");
  strings.lineFeed = capabilityText("cud1");
  if (const char* right = capability("cuf")) {
    auto rights = std::make_shared<std::array<std::string, kScreenColumns>>();
    strings.right = [rights, right](int count) {
      std::string& way = (*rights)[static_cast<std::size_t>(count) % kScreenColumns];
      if (way.empty()) way = withoutPadding(tiparm(right, count));
      return way;
    };
  }
  auto moves = std::make_shared<std::array<std::string, kScreenCells>>();
  strings.moveTo = [moves, moveTo](int row, int column) {
    std::string& move =
        (*moves)[static_cast<std::size_t>(row) * kScreenColumns + static_cast<std::size_t>(column)];
    if (move.empty()) move = withoutPadding(tiparm(moveTo, row, column));
    return move;
  };
}

void addScrolling(TerminalStrings& strings) {
  const char* region = capability("csr");
  if (region == nullptr) return;
  strings.scrollRegion = [region](int top, int bottom) {
    return withoutPadding(tiparm(region, top, bottom));
  };
  strings.scrollUp = capabilityText("ind");
  strings.scrollDown = capabilityText("ri");
}

}  // namespace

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

int capabilityNumber(const char* name) { return tigetnum(const_cast<char*>(name)); }

bool canPlaceCursor() { return capability("cup") != nullptr; }

std::optional<TerminalStrings> painterStrings(ColorMode mode) {
  const char* moveTo = capability("cup");
  const char* foreground = capability("setaf");
  const char* background = capability("setab");
  bool colors = mode != ColorMode::kNone;
  if (moveTo == nullptr || !writesTheLastCell()) return std::nullopt;
  if (colors && (foreground == nullptr || background == nullptr)) return std::nullopt;
  TerminalStrings strings;
  strings.reset = capabilityText("sgr0") + (colors ? capabilityText("op") : std::string());
  strings.clearScreen = capabilityText("clear");
  if (strings.clearScreen.empty()) return std::nullopt;
  // Where the terminal clears in its own background, blanks are written out instead.
  if (hasFlag("bce")) strings.clearToLineEnd = capabilityText("el");
  strings.bold = capabilityText("bold");
  strings.blink = capabilityText("blink");
  strings.reverse = capabilityText("rev");
  if (colors) addColorStrings(strings, mode, foreground, background);
  addCursorMoves(strings, moveTo);
  addScrolling(strings);
  return strings;
}

std::string handBackBytes(std::string_view pasteOff) {
  return capabilityText("sgr0") + capabilityText("op") + capabilityText("cnorm") +
         capabilityText("rmkx") + std::string(pasteOff) + capabilityText("rmcup");
}

PasteStrings pasteStrings() {
  PasteStrings paste{capabilityText("BE"), capabilityText("BD")};
  if (!paste.on.empty() && !paste.off.empty()) return paste;
  if (capabilityText("smcup").starts_with("\x1b[?")) return {"\x1b[?2004h", "\x1b[?2004l"};
  return {};
}

}  // namespace coursh
