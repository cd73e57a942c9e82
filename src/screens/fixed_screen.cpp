// One drawing of the exits' fixed screens, so the quit confirmation and the command-interpreter
// warning clear, write and place the terminal's cursor by the same rule: it waits where the first
// line that holds "PRESS" has it, at the start of the prompt that asks for the key.
#include "screens/fixed_screen.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "services/console/screen.h"

namespace coursh {
namespace {

constexpr std::string_view kPromptStart = "PRESS";

constexpr std::array<std::string_view, 19> kQuitLines = {
    "",
    "",
    "",
    "",
    "",
    "",
    "                             ********CAUTION********",
    "",
    "",
    "                     YOU HAVE SELECTED 'QUIT THIS PROGRAM'",
    "",
    "                            PRESS 'Y' OR 'y' TO QUIT",
    "",
    "                   OR ANY OTHER KEY TO RETURN TO THE PROGRAM",
    "",
    "",
    "                             ********CAUTION********",
    "",
    "",
};

constexpr std::array<std::string_view, 5> kShellLines = {
    "YOU HAVE SELECTED 'SHELL TO DOS'",
    "",
    "WHEN YOU WISH TO RETURN TO THIS PROGRAM TYPE 'EXIT' FROM DOS",
    "",
    "PRESS 'y' TO CONTINUE OR ANY OTHER KEY TO RETURN.",
};

void drawFixedScreen(Screen& screen, int foreground, int background,
                     std::span<const std::string_view> lines) {
  screen.setColors(foreground, background);
  screen.clearScreen();
  for (std::string_view line : lines) screen.writeLine(line);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t prompt = lines[i].find(kPromptStart);
    if (prompt == std::string_view::npos) continue;
    screen.parkCursor(static_cast<int>(i) + 1, static_cast<int>(prompt) + 1);
    return;
  }
}

}  // namespace

void drawQuitScreen(Screen& screen, const ColorScheme& colors) {
  drawFixedScreen(screen, colors.quitForeground, colors.quitBackground, kQuitLines);
}

void drawShellScreen(Screen& screen, const ColorScheme& colors) {
  drawFixedScreen(screen, colors.shellForeground, colors.shellBackground, kShellLines);
}

}  // namespace coursh
