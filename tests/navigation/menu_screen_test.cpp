// The menu screen: its drawing, the menu file's entries, every key, reading again versus
// redrawing (told apart by the trail entries each reading records), and step back.
#include "navigation/menu_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "program/program_state.h"
#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

constexpr const char* kMainMenu =
    "MAIN MENU\r\n"
    "Choose a letter\r\n"
    "Another menu\r\n"
    "menu,b.mnu,b.jmp\r\n"
    "(to be written)\r\n"
    "x\r\n"
    "Run a command\r\n"
    "shellp,echo hi\r\n"
    "The tour\r\n"
    "sequence,tour.seq\r\n";

// Runs the menu screen on main.mnu; true when it returned (with a sequence) rather than ending
// because the keys ran out.
bool runMenu(TestProgram& test) {
  return !test.runUntilEnd([](Program& program) { runMenuScreen(program, "main.mnu", ""); });
}

class MenuScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test.writeFile("main.mnu", kMainMenu);
    test.writeFile("b.mnu", "MENU B\r\nsecond title\r\n");
    openLogs(test);
  }
  TestProgram test;
};

TEST_F(MenuScreenTest, DrawsTitlesEntriesAndNotes) {
  EXPECT_FALSE(runMenu(test));
  EXPECT_EQ(test.row(1), "MAIN MENU");
  EXPECT_EQ(test.row(2), "Choose a letter");
  EXPECT_EQ(test.row(3), "");
  EXPECT_EQ(test.row(4), " A - Another menu");
  EXPECT_EQ(test.row(5), " B - (to be written)");
  EXPECT_EQ(test.row(7), " D - The tour");
  EXPECT_EQ(test.row(8), "");
  EXPECT_EQ(test.row(20), "F1 - PROGRAM HELP MENU");
  EXPECT_EQ(test.row(23), "F10- QUIT");
  const Screen& screen = test.console.screen();
  // White on cyan for the menu, dark grey on cyan for the notes, cyan behind everything.
  EXPECT_EQ(screen.cell(1, 1).attribute, 0x3F);
  EXPECT_EQ(screen.cell(12, 40).attribute, 0x3F);
  EXPECT_EQ(screen.cell(20, 1).attribute, 0x38);
  EXPECT_EQ(screen.cell(25, 80).attribute, 0x3F);
  // The terminal's cursor waits on the first entry's letter.
  EXPECT_EQ(screen.shownCursorRow(), 4);
  EXPECT_EQ(screen.shownCursorColumn(), 2);
  const ProgramState& state = test.program.state;
  EXPECT_EQ(state.trailAction, (Action{"menu", "main.mnu", ""}));
  EXPECT_EQ(state.trailCount, 1);
  EXPECT_FALSE(test.files.isOpen(kContentChannel));
}

TEST_F(MenuScreenTest, SixteenEntriesAtMost) {
  std::string menu = "MANY\r\nentries\r\n";
  for (int i = 1; i <= 20; ++i)
    menu += "Entry " + std::to_string(i) + "\r\nmenu,e" + std::to_string(i) + ".mnu\r\n";
  test.writeFile("main.mnu", menu);
  test.writeFile("e16.mnu", "SIXTEEN\r\n\r\n");
  test.addKeys(keys("q"));
  EXPECT_FALSE(runMenu(test));
  EXPECT_EQ(test.row(19), " P - Entry 16");
  EXPECT_EQ(test.row(20), "F1 - PROGRAM HELP MENU");
  EXPECT_EQ(test.backend.bells(), 1);
  test.addKeys(keys("p"));
  EXPECT_FALSE(runMenu(test));
  EXPECT_EQ(test.row(1), "SIXTEEN");
}

TEST_F(MenuScreenTest, TwoLineMenuHasNoEntries) {
  test.writeFile("main.mnu", "ONLY\r\ntitles\r\n");
  test.addKeys(keys("a,A,Ctrl-A,Enter"));
  EXPECT_FALSE(runMenu(test));
  EXPECT_EQ(test.row(4), "");
  EXPECT_EQ(test.backend.bells(), 4);
}

// Each entry's action line, as the menu named by the entry's Action reads it into the trail.
struct ActionLineCase {
  const char* line;
  Action trailed;
};

const ActionLineCase kActionLines[] = {
    {"MENU,B.MNU,B.JMP", {"menu", "b.mnu", "b.jmp"}},
    {"menu b.mnu", {"menu", "b.mnu", ""}},
    {"menu,b.mnu,b.jmp,more", {"menu", "b.mnu", ""}},
    // A single word is an empty entry: the same menu is read again.
    {"menu", {"menu", "main.mnu", ""}},
    {"", {"menu", "main.mnu", ""}},
};

TEST_F(MenuScreenTest, ActionLines) {
  for (const ActionLineCase& c : kActionLines) {
    TestProgram one(keys("a"));
    one.writeFile("main.mnu", std::string("T\r\nT\r\nLabel\r\n") + c.line + "\r\n");
    one.writeFile("b.mnu", "B\r\nB\r\n");
    EXPECT_FALSE(runMenu(one)) << c.line;
    EXPECT_EQ(one.program.state.trailAction, c.trailed) << c.line;
    EXPECT_EQ(one.program.state.trailCount, 2) << c.line;
  }
}

// Keys on the main menu: how many readings (trail entries) and bells they leave, and whether the
// screen returned to its caller.
struct KeyCase {
  const char* keys;
  int readings;
  int bells;
  bool returned;
  const char* title;
};

const KeyCase kKeys[] = {
    {"e", 1, 1, false, "MAIN MENU"},  // out of range: bell, no redraw
    {"P", 1, 1, false, "MAIN MENU"},
    {"b", 2, 0, false, "MAIN MENU"},     // empty entry: read again
    {"Down", 2, 0, false, "MAIN MENU"},  // any other extended key: read again
    {"?,x", 2, 0, false, "MAIN MENU"},   // about screen, a key, read again
    {"F3", 1, 0, false, "MAIN MENU"},    // unbound: redraw
    {"F8", 2, 0, false, "MAIN MENU"},    // notes log off: read again
    {"a", 2, 0, false, "MENU B"},
    {"Ctrl-A", 2, 0, false, "MENU B"},    // a control code is the entry number itself
    {"d", 1, 0, true, "MAIN MENU"},       // a sequence goes back to the main loop
    {"F1", 2, 0, false, "MENU B"},        // bound to a menu
    {"F2", 1, 0, true, "MAIN MENU"},      // bound to a sequence
    {"F4", 2, 0, false, "MAIN MENU"},     // bound to another kind: carried out, read again
    {"Esc", 1, 1, false, "MAIN MENU"},    // nothing to go back to: bell and redraw
    {"a,Esc", 3, 0, false, "MAIN MENU"},  // a previous menu: read again
    {"F9,n", 1, 0, false, "MAIN MENU"},   // back from the shell screen: redraw
    {"F10,n", 1, 0, false, "MAIN MENU"},  // the quit screen refused: redraw
};

TEST_F(MenuScreenTest, Keys) {
  for (const KeyCase& c : kKeys) {
    TestProgram one(keys(c.keys));
    one.writeFile("main.mnu", kMainMenu);
    one.writeFile("b.mnu", "MENU B\r\nsecond title\r\n");
    openLogs(one);
    ProgramState& state = one.program.state;
    state.notesLogOn = false;
    state.functionKeyBindings = {Action{"menu", "b.mnu", ""}, Action{"sequence", "tour.seq", ""},
                                 Action{}, Action{"shellp", "echo f4", ""}};
    EXPECT_EQ(runMenu(one), c.returned) << c.keys;
    EXPECT_EQ(state.trailCount, c.readings) << c.keys;
    EXPECT_EQ(one.backend.bells(), c.bells) << c.keys;
    EXPECT_EQ(one.row(1), c.title) << c.keys;
    if (c.returned) {
      EXPECT_EQ(state.currentAction.kind, "sequence") << c.keys;
    }
  }
}

TEST_F(MenuScreenTest, CarriedOutEntryOnlyRedraws) {
  test.addKeys(keys("c,e"));
  EXPECT_FALSE(runMenu(test));
  EXPECT_EQ(test.program.state.trailCount, 1);
  EXPECT_EQ(test.row(6), " C - Run a command");
}

TEST_F(MenuScreenTest, AboutScreen) {
  test.addKeys(keys("?"));
  EXPECT_FALSE(runMenu(test));
  // Drawn from rows 5 and 21; the line end after the last line scrolled everything up by one.
  for (int row = 1; row <= 25; ++row) {
    const bool written = (row >= 4 && row <= 8) || (row >= 20 && row <= 23);
    EXPECT_EQ(test.row(row).empty(), !written) << "row " << row;
  }
  EXPECT_NE(test.row(4).find("coursh"), std::string::npos);
  EXPECT_NE(test.row(6).find("version " COURSH_VERSION), std::string::npos);
  EXPECT_NE(test.row(20).find("man coursh"), std::string::npos);
  EXPECT_EQ(test.console.screen().cell(4, 1).attribute, 0x38);
}

// Seen on rows 11 to 13, centred: each log in use, a path too long for 78 columns cut from the
// left; then "secure" when the mode is on. A log that is off leaves its row blank.
TEST_F(MenuScreenTest, AboutScreenNamesTheLogsInUseAndTheSecureMode) {
  struct Case {
    std::string activityLog;
    std::string notesLog;
    bool secure;
    std::string rows[3];
  };
  const std::string deep = "/home/ann/.local/state/coursh/" + std::string(60, 'n') + "/U-NOTES.DAT";
  const Case kCases[] = {
      {"/srv/sky/USER.DAT",
       "/srv/sky/U-NOTES.DAT",
       false,
       {std::string(31, ' ') + "/srv/sky/USER.DAT", std::string(30, ' ') + "/srv/sky/U-NOTES.DAT",
        ""}},
      {"",
       deep,
       true,
       {"", " ..." + deep.substr(deep.size() - 75), std::string(37, ' ') + "secure"}},
  };
  for (const Case& c : kCases) {
    test.program.state.activityLogPath = c.activityLog;
    test.program.state.notesLogPath = c.notesLog;
    test.program.state.options.secure = c.secure;
    test.addKeys(keys("?"));
    EXPECT_FALSE(runMenu(test));
    for (int row = 11; row <= 13; ++row) EXPECT_EQ(test.row(row), c.rows[row - 11]) << row;
    EXPECT_EQ(test.row(10), "");
    EXPECT_EQ(test.row(14), "");
    EXPECT_NE(test.row(8).find("press any key"), std::string::npos);
    EXPECT_NE(test.row(20).find("README"), std::string::npos);
  }
}

TEST_F(MenuScreenTest, NoteOnAMenu) {
  test.addKeys(keys("F8,text:first,Enter,Enter*10"));
  EXPECT_FALSE(runMenu(test));
  test.files.closeAll();
  std::string comments = "first\r\n";
  for (int i = 0; i < 10; ++i) comments += "\r\n";
  EXPECT_EQ(test.readFile("U-NOTES.DAT"),
            "MENU.FILE$ = main.mnu       START: 02-01-1994 13:45:00\r\n" + std::string(80, '-') +
                "\r\n" + comments + std::string(80, '<') + "\r\n");
  // Redrawn, not read again.
  EXPECT_EQ(test.program.state.trailCount, 1);
  EXPECT_EQ(test.row(1), "MAIN MENU");
}

// A text chosen on the menu, or opened by a function key, whose jump word names a menu or a
// sequence: the menu screen follows it.
struct JumpCase {
  const char* keys;
  bool returned;
  const char* title;
};

const JumpCase kJumps[] = {
    {"a,Right,a", false, "MENU B"}, {"a,Right,b", true, nullptr}, {"F1,Right,a", false, "MENU B"},
    {"F1,Right,b", true, nullptr},  {"F1,Esc", false, "JUMPS"},
};

TEST(MenuJumpTest, MenuOrSequenceLeftByATextIsFollowed) {
  for (const JumpCase& c : kJumps) {
    TestProgram test(keys(c.keys));
    openLogs(test);
    test.writeFile("main.mnu", "JUMPS\r\n\r\nRead\r\ntext,a.txt,a.jmp\r\n");
    test.writeFile("a.txt", "THE TEXT\r\n");
    test.writeFile("a.jmp", "To B\r\nmenu,b.mnu\r\nA tour\r\nsequence,tour.seq\r\n");
    test.writeFile("b.mnu", "MENU B\r\n\r\n");
    test.program.state.functionKeyBindings[0] = {"text", "a.txt", "a.jmp"};
    EXPECT_EQ(runMenu(test), c.returned) << c.keys;
    if (c.title != nullptr) {
      EXPECT_EQ(test.row(1), c.title) << c.keys;
    }
    if (c.returned) {
      EXPECT_EQ(test.program.state.currentAction, (Action{"sequence", "tour.seq", ""})) << c.keys;
    }
  }
}

// Step back with menus A, B and C: a.mnu leads to b.mnu, b.mnu to c.mnu and to d.mnu.
struct StepBackCase {
  const char* keys;
  const char* title;
  int bells;
};

const StepBackCase kStepBack[] = {
    {"Esc", "MENU A", 1},           {"a,a,Esc", "MENU B", 0},
    {"a,a,Esc,Esc", "MENU A", 0},   {"a,a,Esc,Esc,Esc", "MENU A", 1},
    {"a,a,Esc,b,Esc", "MENU B", 0}, {"a,a,Esc,b,Esc,Esc,Esc", "MENU A", 1},
};

TEST(MenuStepBackTest, ThroughMenusABC) {
  for (const StepBackCase& c : kStepBack) {
    TestProgram test(keys(c.keys));
    test.writeFile("a.mnu", "MENU A\r\n\r\nTo B\r\nmenu,b.mnu\r\n");
    test.writeFile("b.mnu", "MENU B\r\n\r\nTo C\r\nmenu,c.mnu\r\nTo D\r\nmenu,d.mnu\r\n");
    test.writeFile("c.mnu", "MENU C\r\n\r\n");
    test.writeFile("d.mnu", "MENU D\r\n\r\n");
    test.program.state.activityLogOn = false;
    test.program.state.notesLogOn = false;
    EXPECT_TRUE(test.runUntilEnd([](Program& program) { runMenuScreen(program, "a.mnu", ""); }))
        << c.keys;
    EXPECT_EQ(test.row(1), c.title) << c.keys;
    EXPECT_EQ(test.backend.bells(), c.bells) << c.keys;
  }
}

}  // namespace
}  // namespace coursh::testing
