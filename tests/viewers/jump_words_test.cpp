// The jump-word box: the rows it leaves for 0, 3 and 15 entries, the scroll under it, choosing by
// letter and by control code, and what becomes of each kind of entry, in and out of questions.
#include "viewers/jump_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failure_of.h"
#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

constexpr std::string_view kRule =
    "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<< JUMP WORDS >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>";
// 49 characters long, so on row 25 it ends well before column 80; the colour checks of that row
// rely on this.
constexpr std::string_view kMessage = "SELECT LETTER BESIDE JUMP WORD OR 'ESC' TO RETURN";

// n entries labelled "Label 1" ... with the given action line.
std::string jumpFile(int n, std::string_view action = "menu,m.mnu") {
  // Every entry carries the same action, so a file made here cannot show which entry was chosen.
  // Tests that need to know write a different action for each entry.
  std::string bytes;
  for (int i = 1; i <= n; ++i)
    bytes += "Label " + std::to_string(i) + "\r\n" + std::string(action) + "\r\n";
  return bytes;
}

struct Box {
  explicit Box(const std::string& file, const std::string& keyScript) : test(keys(keyScript)) {
    openLogs(test);
    test.writeFile("j.jmp", file);
  }
  // True when the box returned, false when the keys ran out first.
  bool run() {
    return !test.runUntilEnd([](Program& program) { runJumpWords(program, "j.jmp"); });
  }

  TestProgram test;
};

TEST(JumpWordsTest, BoxRowsAndTheScrollUnderneath) {
  struct Case {
    int entries;
    int ruleRow;
    // Rows of the screen underneath that scrolled away.
    int scrolled;
  };
  // The rule stands on row 21 - n, which keeps the last entry on row 22 whatever the count: 3
  // entries give rule row 18 and entries on 20 to 22, 15 give rule row 6 and entries on 8 to 22.
  // The empty box scrolls the screen twice instead of once.
  const Case kCases[] = {{0, 21, 2}, {3, 18, 1}, {15, 6, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries");
    Box box(jumpFile(c.entries), "");
    fillScreen(box.test);
    // With no keys the run ends at the first wait and leaves the drawn box on the screen. The
    // result is of no interest here.
    box.run();
    // 26 strings, so that the index is the screen row; element 0 stays unused.
    std::vector<std::string> expected(26);
    // What screen row 1 to 25 must show.
    auto expectedRow = [&expected](int row) -> std::string& {
      return expected.at(static_cast<std::size_t>(row));
    };
    // What was above the box has moved up by c.scrolled. With 3 entries row 17 shows "row 18" and
    // no blanked row is left above the rule. With none, row 19 shows "row 21" and row 20 is blank,
    // because its text came from row 22, the first one blanked.
    for (int row = 1; row < c.ruleRow; ++row) {
      const int under = row + c.scrolled;
      // Rows 22 - n to 24 - n were blanked before the rule was drawn.
      expectedRow(row) = under >= 22 - c.entries ? "" : "row " + std::to_string(under);
    }
    expectedRow(c.ruleRow) = kRule;
    // One empty row separates the rule from the entries. '@' is the character before 'A', so j = 1
    // gives "A".
    for (int j = 1; j <= c.entries; ++j) {
      expectedRow(c.ruleRow + 1 + j) =
          std::string(1, static_cast<char>('@' + j)) + " - Label " + std::to_string(j);
    }
    expectedRow(25) = kMessage;
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(box.test.row(row), expectedRow(row)) << "row " << row;
    }
    const Screen& screen = box.test.console.screen();
    // The box in the jump colours; the line under the entries and the row the scroll opened in
    // the message colour.
    for (int row = c.ruleRow; row <= 22; ++row) EXPECT_EQ(screen.cell(row, 80).attribute, 0x02);
    EXPECT_EQ(screen.cell(23, 80).attribute, 0x03);
    EXPECT_EQ(screen.cell(24, 80).attribute, 0x03);
    EXPECT_EQ(screen.cell(25, 1).attribute, 0x03);
    // Column 80 lies beyond the end of the message, so the message colour does not reach it.
    EXPECT_EQ(screen.cell(25, 80).attribute, 0x02);
  }
}

// A label of 77 characters does not fit beside "A - ": it starts the next row, moves the entries
// after it down, and the box scrolls once more.
TEST(JumpWordsTest, ALongLabelTakesARowOfItsOwn) {
  // The prefix "A - " takes 4 columns and the label 77, together 81 on a row of 80.
  const std::string label(77, 'L');
  Box box(crlfLines({label, "menu,a.mnu", "Short", "menu,b.mnu", "Last", "menu,c.mnu"}), "");
  fillScreen(box.test);
  box.run();
  // Three short entries would put the rule on row 18; the extra row of the label moves it to 17.
  // The last entry still ends on row 22. "A -" has lost its trailing blank because row() removes
  // it.
  const std::string kRows[] = {"row 18",    std::string(kRule), "", "A -", label,
                               "B - Short", "C - Last",         "", ""};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(box.test.row(16 + i), kRows[i]) << "row " << 16 + i;
  EXPECT_EQ(box.test.row(25), kMessage);
}

// A choice is a number from 1 to the count of entries, at most 15. Letters of either case give
// their place in the alphabet and control characters their code, so Ctrl-A is 1 and Enter, code
// 13, is the same as M: it chooses with 13 entries and beeps with 12. A sixteenth entry cannot be
// reached, by P or by Ctrl-P. Each refused key beeps once and the box goes on waiting, as in
// "D,P,p,1,B", where four beeps come before B chooses.
TEST(JumpWordsTest, ChoosingByLetterAndControlCode) {
  struct Case {
    const char* keys;
    int entries;
    // 0: the box ended with Esc.
    int chosen;
    int bells;
  };
  const Case kCases[] = {
      {"C", 3, 3, 0},         {"c", 3, 3, 0},          {"Ctrl-A", 3, 1, 0},
      {"D,P,p,1,B", 3, 2, 4}, {"Esc", 3, 0, 0},        {"A,Esc", 0, 0, 1},
      {"Up,F1,A", 3, 1, 2},   {"O", 16, 15, 0},        {"Ctrl-P,P,Esc", 16, 0, 2},
      {"Enter", 13, 13, 0},   {"Enter,Esc", 12, 0, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.keys) + " with " + std::to_string(c.entries));
    std::string file;
    for (int i = 1; i <= c.entries; ++i) {
      file += "Label " + std::to_string(i) + "\r\nmenu,m" + std::to_string(i) + ".mnu\r\n";
    }
    // Each entry names its own menu, m1.mnu, m2.mnu and so on, so the resulting action proves
    // which one was taken.
    Box box(file, c.keys);
    EXPECT_TRUE(box.run());
    const ProgramState& state = box.test.program.state;
    const Action expected =
        c.chosen == 0 ? Action{} : Action{"menu", "m" + std::to_string(c.chosen) + ".mnu", ""};
    EXPECT_EQ(state.currentAction, expected);
    // keyCode ends as the number of the chosen entry, not as the code of the key pressed: both "C"
    // and "c" leave 3. Esc leaves its own code, 27, together with an empty action.
    EXPECT_EQ(state.keyCode, c.chosen == 0 ? 27 : c.chosen);
    EXPECT_EQ(box.test.backend.bells(), c.bells);
  }
}

TEST(JumpWordsTest, LabelKeepsItsCaseAndTheActionIsFolded) {
  Box box("Saturn's RINGS\r\nTEXT,Rings.TXT,Rings.JMP\r\n", "A");
  EXPECT_TRUE(box.run());
  EXPECT_EQ(box.test.row(22), "A - Saturn's RINGS");
  // The extra parentheses keep the commas inside the braces from being read as separators of the
  // macro's arguments.
  EXPECT_EQ(box.test.program.state.currentAction, (Action{"text", "rings.txt", "rings.jmp"}));
}

TEST(JumpWordsTest, CarryingOutTheChosenEntry) {
  struct Case {
    const char* name;
    const char* action;
    bool questionRunning;
    bool textReaderFlag;
    std::vector<std::string> commands;
    // A viewer showed b.txt (and ended with the Esc after the choice).
    bool textShown;
  };
  const Case kCases[] = {
      {"a text outside a question is handed back", "text,b.txt,x", false, true, {}, false},
      {"a text in a question over a text reader is read now", "text,b.txt,x", true, true, {}, true},
      {"a text in a question from a menu is handed back", "text,b.txt,x", true, false, {}, false},
      {"a menu is handed back", "menu,m.mnu", false, true, {}, false},
      {"a sequence is handed back", "sequence,s.seq", false, true, {}, false},
      {"an external command runs now", "shellp,ls -l", false, true, {"ls -l"}, false},
      {"a batch file runs now", "batch,go.bat", true, true, {"go.bat"}, false},
      {"a question outside a question is asked now", "qamc,b.txt,x", false, true, {}, true},
      {"a question in a question is handed back", "qamc,b.txt,x", true, true, {}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Box box("Entry\r\n" + std::string(c.action) + "\r\n", "A,Esc");
    box.test.writeFile("b.txt", "b text\r\n");
    ProgramState& state = box.test.program.state;
    state.questionRunning = c.questionRunning;
    state.textReaderFlag = c.textReaderFlag;
    EXPECT_TRUE(box.run());
    EXPECT_EQ(box.test.runner.commands, c.commands);
    EXPECT_EQ(box.test.backend.keysLeft(), c.textShown ? 0u : 1u);
    EXPECT_EQ(box.test.row(1), c.textShown ? "b text" : "");
  }
}

TEST(JumpWordsTest, NotesKeyWritesTheHeaderAndKeepsTheBoxWaiting) {
  Box box(jumpFile(2), "F8,text:about these,Enter*11,B");
  EXPECT_TRUE(box.run());
  EXPECT_EQ(box.test.program.state.currentAction, (Action{"menu", "m.mnu", ""}));
  std::string expected = "JUMP.FILE$ = j.jmp          START: 02-01-1994 13:45:00\r\n";
  // Eleven Enters close the comments window: the first ends the typed text and the other ten give
  // empty records. The B after them then reaches the box as a choice.
  expected += "about these\r\n";
  for (int i = 0; i < 10; ++i) expected += "\r\n";
  EXPECT_EQ(logBytes(box.test, "U-NOTES.DAT"), expected);
  EXPECT_EQ(box.test.backend.bells(), 0);
}

TEST(JumpWordsTest, NotesKeyWithTheNotesLogOffBeeps) {
  Box box(jumpFile(2), "F8,Esc");
  box.test.program.state.notesLogOn = false;
  EXPECT_TRUE(box.run());
  // Without the notes log F8 is just a key that chooses nothing: it beeps, and the box waits on
  // until Esc.
  EXPECT_EQ(box.test.backend.bells(), 1);
  EXPECT_EQ(logBytes(box.test, "U-NOTES.DAT"), "");
}

TEST(JumpWordsTest, BrokenFilesStopWithTheirMessage) {
  struct Case {
    const char* name;
    bool written;
    const char* bytes;
    const char* message;
  };
  const Case kCases[] = {
      {"a missing file", false, "", "File not found"},
      {"a label without its action line", true, "One\r\nmenu,a.mnu\r\nTwo\r\n",
       "Input past end of file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestProgram test;
    if (c.written) test.writeFile("j.jmp", c.bytes);
    EXPECT_EQ(failureOf([&] { runJumpWords(test.program, "j.jmp"); }), c.message);
  }
}

}  // namespace
}  // namespace coursh::testing
