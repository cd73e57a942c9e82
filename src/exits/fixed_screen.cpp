// One drawing of the exits' fixed screens, so the quit confirmation and the command-interpreter
// warning clear, write and place the terminal's cursor by the same rule.
#include "exits/fixed_screen.h"

#include <cstddef>
#include <string_view>

#include "services/console/console.h"

namespace coursh {
namespace {

constexpr std::string_view kPromptStart = "PRESS";

}  // namespace

void showFixedScreen(Console& console, int foreground, int background,
                     std::span<const std::string_view> lines) {
  console.setColors(foreground, background);
  console.clearScreen();
  for (std::string_view line : lines) console.writeLine(line);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t prompt = lines[i].find(kPromptStart);
    if (prompt == std::string_view::npos) continue;
    console.parkCursor(static_cast<int>(i) + 1, static_cast<int>(prompt) + 1);
    return;
  }
}

}  // namespace coursh
