// The text reader on the headless console: loading with its limit, the empty line and the bottom
// line, the paging rules and how they continue into each other, colour lines, the prompt, the
// function keys and jump words, and the notes copy of F8 byte for byte.
#include "viewers/text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/failure_of.h"
#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// The reader adds this line itself, after an empty one, so a text of n lines is held as n + 2.
constexpr std::string_view kBottom =
    " ----------------bottom of file - press 'ESC' to exit text reader------------";
// Shown in row 25, and 32 characters long.
constexpr std::string_view kPrompt = "PRESS --> FOR CURRENT JUMP WORDS";

// "line 1" to "line n", each ended.
std::string numberedLines(int n, std::string_view stem = "line ") {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += std::string(stem) + std::to_string(i) + "\r\n";
  return bytes;
}

// A text reader on a.txt with the given keys; the run stops when the keys run out or on Esc.
struct Reader {
  // "x" as the jump file means that the text has no jump words, so by default there is no prompt
  // and Right only redraws.
  explicit Reader(const std::string& text, const std::string& keyScript = "",
                  std::string jumpFile = "x")
      : test(keys(keyScript)) {
    openLogs(test);
    test.writeFile("a.txt", text);
    jumpFile_ = std::move(jumpFile);
  }
  // True when the reader itself returned, false when the keys ran out first.
  bool run() {
    // The negation turns "the keys ran out" into "the reader returned". The screen stays as the
    // last key left it, which lets the tests read the page after an unfinished run.
    return !test.runUntilEnd([&](Program& program) { runTextReader(program, "a.txt", jumpFile_); });
  }
  // The low four bits of an attribute are the foreground. Column 1 stands for the whole row here.
  int foregroundAt(int row) const { return test.console.screen().cell(row, 1).attribute & 0x0F; }

  TestProgram test;
  std::string jumpFile_;
};

TEST(TextReaderTest, Paging) {
  struct Case {
    const char* name;
    std::string text;
    const char* keys;
    // Just the rows that decide the case are listed; a row left out is not checked.
    std::vector<std::pair<int, std::string>> rows;
  };
  const std::string bottom(kBottom);
  const std::string withBreak = numberedLines(4, "l") + "/page\r\n" + numberedLines(30, "m");
  // A "/page" line among the last 22 held: line 31, then t1 to t5, the empty line, the bottom.
  const std::string lateBreak = numberedLines(30) + "/page\r\n" + numberedLines(5, "t");
  const Case kCases[] = {
      {"an empty file shows the empty line and the bottom line",
       "",
       "",
       {{1, ""}, {2, bottom}, {3, ""}}},
      {"217 lines: the first page",
       numberedLines(217),
       "",
       {{1, "line 1"}, {22, "line 22"}, {23, ""}}},
      {"217 lines: End shows the last 22 held",
       numberedLines(217),
       "End",
       {{1, "line 198"}, {20, "line 217"}, {21, ""}, {22, bottom}}},
      {"300 lines are cut to 217",
       numberedLines(300),
       "End",
       {{1, "line 198"}, {20, "line 217"}, {21, ""}, {22, bottom}}},
      {"PgDn steps by whole pages",
       numberedLines(217),
       "PgDn*9",
       {{1, "line 199"}, {19, "line 217"}, {20, ""}, {21, bottom}, {22, ""}}},
      {"PgDn on the last page continues as End",
       numberedLines(217),
       "PgDn*10",
       {{1, "line 198"}, {22, bottom}}},
      {"a first /page line gives an empty page",
       "/page\r\nfirst\r\nsecond\r\n",
       "",
       {{1, ""}, {2, ""}}},
      {"PgDn after a first /page moves one line",
       "/page\r\nfirst\r\nsecond\r\n",
       "PgDn",
       {{1, "first"}, {2, "second"}, {3, ""}, {4, bottom}}},
      {"/page after a full page gives an empty page",
       numberedLines(22) + "/page\r\nafter\r\n",
       "PgDn",
       {{1, ""}}},
      {"and the page after it",
       numberedLines(22) + "/page\r\nafter\r\n",
       "PgDn,PgDn",
       {{1, "after"}, {2, ""}, {3, bottom}}},
      {"a page stops at /page", withBreak, "", {{4, "l4"}, {5, ""}, {6, ""}}},
      {"PgUp stops after the nearest /page", withBreak, "PgDn,Down*5,PgUp", {{1, "m1"}}},
      {"PgUp walks back at most 22 lines", numberedLines(60), "PgDn,PgDn,PgUp", {{1, "line 23"}}},
      {"Down leaves the bottom line alone on the screen",
       numberedLines(30),
       "End,Down*21",
       {{1, bottom}, {2, ""}}},
      {"one more Down empties the text area",
       numberedLines(30),
       "End,Down*22",
       {{1, ""}, {2, ""}, {22, ""}}},
      {"and the next shows the last 21 lines",
       numberedLines(30),
       "End,Down*23",
       {{1, "line 12"}, {19, "line 30"}, {20, ""}, {21, bottom}, {22, ""}}},
      {"End stops after a late /page", lateBreak, "End", {{1, "t1"}, {7, bottom}, {8, ""}}},
      {"PgDn on the last page shows what End shows",
       lateBreak,
       "PgDn*3",
       {{1, "t1"}, {7, bottom}, {8, ""}}},
      {"Down past the end stops after a late /page too",
       lateBreak,
       "End,Down*8",
       {{1, "t1"}, {7, bottom}, {8, ""}}},
      {"Up and PgUp on the first page stay", numberedLines(30), "Up,PgUp", {{1, "line 1"}}},
      {"Up moves one line back", numberedLines(30), "Down*3,Up", {{1, "line 3"}}},
      {"Home goes to the top", numberedLines(60), "PgDn,PgDn,Home", {{1, "line 1"}}},
      {"Enter turns the page, a letter only redraws",
       numberedLines(60),
       "Enter,x,q",
       {{1, "line 23"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Reader reader(c.text, c.keys);
    // None of the scripted keys may end the reader, so each case stops for lack of keys.
    EXPECT_FALSE(reader.run());
    for (const auto& [row, text] : c.rows) EXPECT_EQ(reader.test.row(row), text) << "row " << row;
  }
}

TEST(TextReaderTest, ColourLinesColourOnlyTheirOwnRow) {
  // The first line takes colour 1. "/c12/" gives 2, not 12, and "/c1//" gives 0. "/c" and "/c5"
  // have no second slash and keep the text colour, 3. The plain last line shows that a colour does
  // not run on into the next row.
  Reader reader("/c1/ one\r\n/c1// two\r\n/c\r\n/c5\r\n/c12/ x\r\nplain\r\n");
  reader.test.program.state.colors.textBackground = 1;
  reader.run();
  // The colour code itself stays visible in the text.
  EXPECT_EQ(reader.test.row(1), "/c1/ one");
  const int kForegrounds[] = {1, 0, 3, 3, 2, 3};
  for (int row = 1; row <= 6; ++row)
    EXPECT_EQ(reader.foregroundAt(row), kForegrounds[row - 1]) << row;
  // The high four bits are the background, which a colour line leaves as it was set.
  EXPECT_EQ(reader.test.console.screen().cell(2, 1).attribute >> 4, 1);
}

TEST(TextReaderTest, WithoutColourColourLinesKeepTheTextColour) {
  Reader reader("/c1/ one\r\n/c12/ x\r\nplain\r\n");
  // The same kinds of line that gave 1 and 2 with colour on must now give the text colour.
  reader.test.program.state.noColor = true;
  reader.run();
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(reader.foregroundAt(row), 3) << row;
}

// The terminal's cursor waits on the prompt, or at the top of a page without one.
TEST(TextReaderTest, TheCursorWaitsOnThePromptOrAtTheTop) {
  for (const char* jumpFile : {"j.jmp", "x"}) {
    Reader reader("text\r\n", "", jumpFile);
    reader.run();
    const Screen& screen = reader.test.console.screen();
    // With j.jmp the prompt stands in row 25 and takes the cursor; with "x" there is none, and the
    // cursor goes to row 1.
    EXPECT_EQ(screen.shownCursorRow(), std::string(jumpFile) == "x" ? 1 : 25) << jumpFile;
    EXPECT_EQ(screen.shownCursorColumn(), 1) << jumpFile;
  }
}

TEST(TextReaderTest, JumpPromptOnlyWithJumpWordsOutsideSequencesAndQuestions) {
  struct Case {
    const char* jumpFile;
    bool sequenceRunning;
    bool questionRunning;
    bool prompt;
  };
  // Both "x" and an empty name mean that there are no jump words. With a real jump file, a running
  // sequence or a running question is each enough to hold the prompt back.
  const Case kCases[] = {
      {"j.jmp", false, false, true}, {"x", false, false, false},    {"", false, false, false},
      {"j.jmp", true, false, false}, {"j.jmp", false, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.jumpFile) + (c.sequenceRunning ? " in a sequence" : "") +
                 (c.questionRunning ? " in a question" : ""));
    Reader reader("text\r\n", "", c.jumpFile);
    reader.test.program.state.sequenceRunning = c.sequenceRunning;
    reader.test.program.state.questionRunning = c.questionRunning;
    reader.run();
    EXPECT_EQ(reader.test.row(25), c.prompt ? std::string(kPrompt) : "");
    if (c.prompt) {
      EXPECT_EQ(reader.foregroundAt(25), 6);
    }
  }
}

TEST(TextReaderTest, EscEndsWithNothingToDoAndOneTrailEntry) {
  Reader reader(numberedLines(3), "Esc", "j.jmp");
  EXPECT_TRUE(reader.run());
  const ProgramState& state = reader.test.program.state;
  // An empty action tells the caller that there is nothing further to carry out.
  EXPECT_EQ(state.currentAction, Action{});
  EXPECT_TRUE(state.textReaderFlag);
  EXPECT_EQ(state.trailAction, (Action{"text", "a.txt", "j.jmp"}));
  // Unlike a question, a text records its start alone; leaving it adds nothing to the trail.
  EXPECT_EQ(state.trailCount, 1);
  EXPECT_EQ(state.trail[1].file, "a.txt");
}

TEST(TextReaderTest, FunctionKeys) {
  struct Case {
    const char* name;
    const char* keys;
    bool sequenceRunning;
    bool returned;
    Action left;
    const char* firstRow;
  };
  // A text binding is handled inside the same run, so the reader does not return and currentAction
  // is empty again. A menu binding is left in currentAction for the caller, and the page stays on
  // the screen. In the F10 and F9 cases the n is the refusal, after which reading goes on.
  const Case kCases[] = {
      {"a text binding changes over to its text", "F1", false, false, {}, "b line 1"},
      {"a menu binding ends the reader with it",
       "F2",
       false,
       true,
       {"menu", "main.mnu", ""},
       "line 1"},
      {"an unbound key only redraws", "F3", false, false, {}, "line 1"},
      {"inside a sequence the bindings do nothing", "F2", true, false, {}, "line 1"},
      {"F10 and a refusal redraw the page", "F10,n", false, false, {}, "line 1"},
      {"F9 and a refusal redraw the page", "F9,n", false, false, {}, "line 1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Reader reader(numberedLines(3), c.keys);
    reader.test.writeFile("b.txt", numberedLines(3, "b line "));
    ProgramState& state = reader.test.program.state;
    // Bindings are counted from 0 and keys from 1, so F1 is entry 0 and F2 entry 1. F3 has none
    // here.
    state.functionKeyBindings[0] = {"text", "b.txt", "b.jmp"};
    state.functionKeyBindings[1] = {"menu", "main.mnu", ""};
    state.sequenceRunning = c.sequenceRunning;
    EXPECT_EQ(reader.run(), c.returned);
    EXPECT_EQ(state.currentAction, c.left);
    EXPECT_EQ(reader.test.row(1), c.firstRow);
  }
}

// A command bound to a function key runs from the text at once, and the reader stays.
TEST(TextReaderTest, BindingOfAnotherKindIsCarriedOutInTheReader) {
  Reader reader(numberedLines(3), "F3,Esc");
  ProgramState& state = reader.test.program.state;
  state.activityLogOn = false;
  state.functionKeyBindings[2] = {"shellp", "echo hi", ""};
  EXPECT_TRUE(reader.run());
  EXPECT_EQ(reader.test.runner.commands, std::vector<std::string>{"echo hi"});
  // The command stays in currentAction after it has run, and Esc does not clear it.
  EXPECT_EQ(state.currentAction, (Action{"shellp", "echo hi", ""}));
  EXPECT_EQ(reader.test.row(1), "line 1");
}

TEST(TextReaderTest, RestartRecordsTheNewText) {
  Reader reader(numberedLines(3), "F1");
  reader.test.writeFile("b.txt", "b\r\n");
  ProgramState& state = reader.test.program.state;
  // The binding brings its own jump file, which replaces the "x" the first text was opened with;
  // that is why the prompt appears at the end.
  state.functionKeyBindings[0] = {"text", "b.txt", "b.jmp"};
  reader.run();
  EXPECT_EQ(state.textFile, "b.txt");
  EXPECT_EQ(state.textJumpFile, "b.jmp");
  // The first record is a.txt, and changing over adds a second one, just as a fresh start would.
  ASSERT_EQ(state.trailCount, 2);
  EXPECT_EQ(state.trail[2].kind, "text");
  EXPECT_EQ(state.trail[2].file, "b.txt");
  EXPECT_EQ(state.trail[2].extra, "b.jmp");
  EXPECT_EQ(reader.test.row(25), "PRESS --> FOR CURRENT JUMP WORDS");
}

TEST(TextReaderTest, JumpWordsFromTheRightArrow) {
  struct Case {
    const char* name;
    const char* keys;
    const char* jumpFile;
    bool returned;
    Action left;
    const char* firstRow;
    bool flag;
  };
  const Case kCases[] = {
      {"a text entry changes over", "Right,A", "j.jmp", false, {}, "b line 1", true},
      {"a menu entry ends the reader",
       "Right,B",
       "j.jmp",
       true,
       {"menu", "main.mnu", ""},
       "line 2",
       false},
      {"a sequence entry ends the reader",
       "Right,C",
       "j.jmp",
       true,
       {"sequence", "tour.seq", ""},
       "line 2",
       false},
      {"a carried-out entry redraws",
       "Right,D",
       "j.jmp",
       false,
       {"shellp", "echo hi", "hi"},
       "line 1",
       true},
      {"a music entry plays and redraws",
       "Right,E",
       "j.jmp",
       false,
       {"music", "tune.mus", ""},
       "line 1",
       true},
      {"Esc in the box redraws", "Right,Esc", "j.jmp", false, {}, "line 1", true},
      {"no jump words: Right only redraws", "Right,A", "x", false, {}, "line 1", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Reader reader(numberedLines(3), c.keys, c.jumpFile);
    reader.test.writeFile("b.txt", numberedLines(3, "b line "));
    // Each entry is a title line and an action line, and the letters A to E follow their order.
    // The file is also there in the "x" case, so it is the name passed to the reader that keeps
    // the box shut.
    reader.test.writeFile("j.jmp", crlfLines({"Other text", "text,b.txt,x", "Main", "menu,main.mnu",
                                              "Tour", "sequence,tour.seq", "Greeting",
                                              "shellp,echo hi", "Tune", "music,tune.mus"}));
    reader.test.writeFile("tune.mus", "ML C\r\n");
    EXPECT_EQ(reader.run(), c.returned);
    const ProgramState& state = reader.test.program.state;
    EXPECT_EQ(state.currentAction, c.left);
    EXPECT_EQ(reader.test.row(1), c.firstRow);
    EXPECT_EQ(state.textReaderFlag, c.flag);
    const std::vector<std::string> events = reader.test.trace.lines();
    // The sink may hold other events, so just the lines that report a tone are looked for.
    const bool played = std::any_of(events.begin(), events.end(),
                                    [](const std::string& e) { return e.starts_with("tone "); });
    // A tone is expected in the music case and must be absent from the others.
    EXPECT_EQ(played, c.left.kind == "music");
  }
}

TEST(TextReaderTest, NoJumpWordsInsideASequenceOrAQuestion) {
  const bool kRunning[][2] = {{true, false}, {false, true}};
  for (const auto& running : kRunning) {
    SCOPED_TRACE(running[0] ? "in a sequence" : "in a question");
    Reader reader(numberedLines(3), "Right,A", "j.jmp");
    // If Right opened the box, A would pick the menu entry and the reader would return. A false
    // result from run() therefore shows that both keys did no more than redraw.
    reader.test.writeFile("j.jmp", crlfLines({"Main", "menu,main.mnu"}));
    ProgramState& state = reader.test.program.state;
    state.sequenceRunning = running[0];
    state.questionRunning = running[1];
    EXPECT_FALSE(reader.run());
    EXPECT_EQ(state.jumpFile, "");
    EXPECT_EQ(reader.test.row(1), "line 1");
    // The key is passed over in silence, where a refused key on the question screen would beep.
    EXPECT_EQ(reader.test.backend.bells(), 0);
  }
}

TEST(TextReaderTest, CarriedOutJumpWordRunsItsCommand) {
  Reader reader(numberedLines(3), "Right,D,Esc", "j.jmp");
  // Three filler entries come first, so Greeting is the fourth and has the letter D.
  reader.test.writeFile("j.jmp",
                        crlfLines({"1", "x", "2", "x", "3", "x", "Greeting", "shellp,echo hi"}));
  EXPECT_TRUE(reader.run());
  EXPECT_EQ(reader.test.runner.commands, std::vector<std::string>{"echo hi"});
}

// A question from the jump words, and in its jump words a text, read at once inside it: back in
// the first text its page, its prompt and its note header are its own.
TEST(TextReaderTest, ATextReadInsideAQuestionLeavesTheReadersText) {
  // Right and A open the quiz, the next A chooses the answer, and Right and A read b.txt from the
  // question's jump words. Esc leaves b.txt, and the question ends with it. F8 and eleven Enters
  // then write an empty note on a.txt, and the last Esc ends the reader.
  Reader reader(numberedLines(3), "Right,A,A,Right,A,Esc,F8,Enter*11,Esc", "j.jmp");
  reader.test.writeFile("j.jmp", crlfLines({"The quiz", "qamc,q.qam,q.jmp"}));
  reader.test.writeFile(
      "q.qam", crlfLines({"Q", "/answer", "/more", "text,b.txt,x", "Answer A", "/answer"}));
  reader.test.writeFile("q.jmp", crlfLines({"More on it", "text,b.txt,x"}));
  reader.test.writeFile("b.txt", "b text\r\n");
  EXPECT_TRUE(reader.run());
  EXPECT_EQ(reader.test.row(1), "line 1");
  // The comparison covers the prompt's 32 characters and leaves out whatever stands to the right
  // of them.
  EXPECT_EQ(reader.test.row(25).substr(0, 32), "PRESS --> FOR CURRENT JUMP WORDS");
  // The first 19 characters hold the file name and the space after it, so a header naming b.txt
  // would fail.
  EXPECT_EQ(logBytes(reader.test, "U-NOTES.DAT").substr(0, 19), "TEXT.FILE$ = a.txt ");
  const ProgramState& state = reader.test.program.state;
  // a.txt, the question, b.txt read inside it, the question's end.
  ASSERT_EQ(state.trailCount, 4);
  // Fourth comes the question's end, so the text read inside it stands third.
  EXPECT_EQ(state.trail[3].file, "b.txt");
}

TEST(TextReaderTest, NotesCopyByteForByte) {
  struct Case {
    const char* name;
    int textLines;
    const char* keys;
    std::vector<std::string> copied;
  };
  const std::string bottom(kBottom);
  const Case kCases[] = {
      {"from topLine, thirteen lines",
       20,
       "Down*3",
       {"line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9", "line 10", "line 11",
        "line 12", "line 13", "line 14", "line 15"}},
      {"at the top the empty line 0 comes first",
       20,
       "",
       {"", "line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8",
        "line 9", "line 10", "line 11", "line 12"}},
      {"near the end up to the bottom line",
       40,
       "Down*35",
       {"line 35", "line 36", "line 37", "line 38", "line 39", "line 40", "", bottom}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The comma is added only when moving keys come first. The typed line, nine empty ones and
    // "last" make the eleven lines that close the window, so the Esc after them reaches the
    // reader.
    Reader reader(numberedLines(c.textLines),
                  std::string(c.keys) + (c.keys[0] ? "," : "") +
                      "F8,text:first note,Enter,Enter*9,text:last,Enter,Esc");
    EXPECT_TRUE(reader.run());
    // The note is built in order: header, rule, copied lines, rule, typed lines, and a closing row
    // of 80 "<". Each line ends in CR LF, since the log is compared byte for byte.
    std::string expected = "TEXT.FILE$ = a.txt          START: 02-01-1994 13:45:00\r\n";
    expected += std::string(80, '-') + "\r\n";
    for (const std::string& line : c.copied) expected += line + "\r\n";
    expected += std::string(80, '-') + "\r\n";
    expected += "first note\r\n";
    for (int i = 0; i < 9; ++i) expected += "\r\n";
    expected += "last\r\n" + std::string(80, '<') + "\r\n";
    EXPECT_EQ(logBytes(reader.test, "U-NOTES.DAT"), expected);
    // Reading a text and writing a note leave the activity log empty.
    EXPECT_EQ(logBytes(reader.test, "USER.DAT"), "");
  }
}

TEST(TextReaderTest, NotesLogOffMakesF8Nothing) {
  // Esc follows F8 directly: with the log off no window opens to take it, and the reader ends at
  // once.
  Reader reader(numberedLines(3), "F8,Esc");
  reader.test.program.state.notesLogOn = false;
  EXPECT_TRUE(reader.run());
  EXPECT_EQ(reader.test.row(1), "line 1");
}

TEST(TextReaderTest, MissingTextStopsWithFileNotFound) {
  // The file is never written and no keys are scripted, so the failure must come from opening the
  // text, before the first wait for a key.
  TestProgram test;
  EXPECT_EQ(failureOf([&] { runTextReader(test.program, "none.txt", "x"); }), "File not found");
}

}  // namespace
}  // namespace coursh::testing
