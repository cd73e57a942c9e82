// A walk through the demo painted on a model of each terminal: after every key, the screen the
// program waits on is painted as the terminal back end paints it, and the model terminal shows
// exactly that screen, in its colours, with the cursor where the screen puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "startup/start_up.h"
#include "support/painted_terminal.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

const std::string kDemo = std::string(COURSH_FIXTURES) + "/../../examples/demo";

// A menu, a text read line by line and by the page, its jump words and the lesson they open, a
// quiz and a wrong key, the about screen, help, the glossary.
const char* const kWalk[] = {"a",    "Down", "Down", "Down", "PgDn", "Down", "Up",   "Right",
                             "a",    "PgDn", "End",  "Esc",  "Esc",  "c",    "PgDn", "PgDn",
                             "Esc",  "d",    "z",    "Esc",  "?",    "Esc",  "F1",   "a",
                             "PgDn", "Esc",  "Esc",  "F3",   "Esc"};

struct Shown {
  ScreenCells cells;
  int cursorRow;
  int cursorColumn;
};

// The screen the demo waits on after the first `count` keys of the walk.
Shown screenAfter(std::size_t count) {
  std::string tokens;
  for (std::size_t key = 0; key < count; ++key) tokens += std::string(key ? "," : "") + kWalk[key];
  TestProgram test(keys(tokens), "demo/subject.dat");
  std::filesystem::copy(kDemo, test.directory() + "/demo",
                        std::filesystem::copy_options::recursive);
  test.runUntilEnd(runProgram);
  const Screen& screen = test.console.screen();
  return {screen.cells(), screen.shownCursorRow(), screen.shownCursorColumn()};
}

TEST(PaintedDemoTest, EveryScreenOfAWalkShowsOnEveryTerminal) {
  std::vector<Shown> walk;
  for (std::size_t count = 0; count <= std::size(kWalk); ++count)
    walk.push_back(screenAfter(count));
  for (const ModelledTerminal& terminal : modelledTerminals()) {
    std::optional<DescribedTerminal> described = describedTerminal(terminal.name);
    if (!described) {
      ADD_FAILURE() << "no terminfo entry for " << terminal.name;
      continue;
    }
    PaintedTerminal painted(terminal, *described, true);
    for (std::size_t step = 0; step < walk.size(); ++step) {
      const Shown& shown = walk[step];
      ASSERT_EQ(painted.show(shown.cells, shown.cursorRow, shown.cursorColumn), "")
          << "TERM=" << terminal.name << ", after "
          << (step == 0 ? std::string("no key") : std::string("key ") + kWalk[step - 1]) << " ("
          << step << ")";
    }
  }
}

}  // namespace
}  // namespace coursh::testing
