// The question viewer: blocks and blockCount, the choice by letter and control code, the answer
// screen with its record each time it is drawn, more information and the kinds that keep it, F8
// on both screens, and files that end early.
#include "viewers/question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failure_of.h"
#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// Expected in row 25 of an answer screen whose block offers more information.
constexpr std::string_view kMore = "      --> FOR MORE INFORMATION OR 'ESC'";
// Three /answer lines make three choices. The last one closes B and opens an empty block, so C is
// accepted and shows a blank screen, while D is refused.
const std::string kThreeBlocks =
    crlfLines({"Which planet is red?", "A Mars  B Venus", "/answer", "Right: Mars.", "/answer",
               "No: Venus is white.", "/answer"});

// The file name fills a column of 14 characters: "q.qam" and nine spaces.
std::string answerRecord(char letter) {
  return "q.qam         ANSWER SELECTED = " + std::string(1, letter) + "\r\n";
}

// One question run on scripted keys. The logs are opened before the run because the question
// writes its answer record and its notes into them. A test may still change the program's state
// between construction and run().
struct Asked {
  explicit Asked(const std::string& file, const std::string& keyScript) : test(keys(keyScript)) {
    openLogs(test);
    test.writeFile("q.qam", file);
  }
  // True when the question ended, false when the keys ran out first.
  bool run() {
    // runUntilEnd reports true when the script ran dry while a key was awaited, hence the
    // negation.
    return !test.runUntilEnd([](Program& program) { runQuestion(program, "q.qam", "q.jmp"); });
  }
  std::string activity() { return logBytes(test, "USER.DAT"); }

  TestProgram test;
};

TEST(QuestionTest, ChoosingAnAnswer) {
  struct Case {
    const char* keys;
    // The answer shown, 0 when the question screen still waits.
    char answer;
    const char* firstRow;
    int bells;
  };
  // The letter counts in either case, and so does its control code, Ctrl-A being A. On an answer
  // screen without more information Right leaves like another key. In the last case Esc, P, F1,
  // Right and D are each refused with a beep before c is taken, which makes five bells.
  const Case kCases[] = {
      {"A,x", 'A', "Right: Mars.", 0},
      {"a,x", 'A', "Right: Mars.", 0},
      {"Ctrl-A,x", 'A', "Right: Mars.", 0},
      {"b,Esc", 'B', "No: Venus is white.", 0},
      {"C,Right", 'C', "", 0},
      {"D", 0, "Which planet is red?", 1},
      {"Esc,P,F1,Right,D,c,x", 'C', "", 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    Asked asked(kThreeBlocks, c.keys);
    const bool ended = asked.run();
    // A refused key leaves the question waiting, so the run stops for lack of keys, with no record
    // written and questionRunning still set.
    EXPECT_EQ(ended, c.answer != 0);
    EXPECT_EQ(asked.test.row(1), c.firstRow);
    EXPECT_EQ(asked.test.backend.bells(), c.bells);
    EXPECT_EQ(asked.activity(), c.answer != 0 ? answerRecord(c.answer) : "");
    EXPECT_EQ(asked.test.program.state.questionRunning, c.answer == 0);
  }
}

TEST(QuestionTest, QuestionScreenRows) {
  // With no keys the run stops at the first wait, and the question screen is left standing for
  // inspection.
  Asked asked(kThreeBlocks, "");
  asked.test.program.state.colors.questionForeground = 14;
  asked.run();
  EXPECT_EQ(asked.test.row(1), "Which planet is red?");
  EXPECT_EQ(asked.test.row(2), "A Mars  B Venus");
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(asked.test.row(row), "") << row;
  EXPECT_EQ(asked.test.row(24), "ENTER YOUR SELECTION");
  EXPECT_EQ(asked.test.row(25), "");
  // The attribute holds the background in its high four bits and the foreground in the low four:
  // 14 on 0 is 0x0E.
  EXPECT_EQ(asked.test.console.screen().cell(24, 1).attribute, 0x0E);
}

TEST(QuestionTest, TrailRecordsTheStartAndTheEnd) {
  Asked asked(kThreeBlocks, "A,x");
  asked.run();
  const ProgramState& state = asked.test.program.state;
  // The end record puts "END QAMC" where the file name stood and keeps the jump file.
  EXPECT_EQ(trailActions(state),
            (std::vector<Action>{{"qamc", "q.qam", "q.jmp"}, {"qamc", "END QAMC", "q.jmp"}}));
}

TEST(QuestionTest, BlockCount) {
  struct Case {
    const char* name;
    std::string file;
    const char* accepted;
    const char* refused;
  };
  // The number of choices equals the number of /answer lines as long as no block overflows: one
  // gives A, two give A and B, none gives no choice at all.
  const Case kCases[] = {
      {"a file without a last /answer takes its last block", crlfLines({"Q", "/answer", "A1"}), "A",
       "B"},
      {"a file ending on /answer takes one block more",
       crlfLines({"Q", "/answer", "A1", "/answer"}), "B", "C"},
      {"only the question", crlfLines({"Q"}), "", "A"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A file holding only the question has no letter to accept, so just the refusal is tried.
    if (c.accepted[0] != '\0') {
      Asked asked(c.file, std::string(c.accepted) + ",x");
      EXPECT_TRUE(asked.run());
    }
    Asked refused(c.file, c.refused);
    EXPECT_FALSE(refused.run());
    EXPECT_EQ(refused.test.backend.bells(), 1);
  }
}

// With no answer to choose, Esc leaves the question, which records its end and writes no answer.
TEST(QuestionTest, EscLeavesAQuestionWithoutAnswers) {
  Asked asked(crlfLines({"Q"}), "Esc");
  EXPECT_TRUE(asked.run());
  const ProgramState& state = asked.test.program.state;
  EXPECT_FALSE(state.questionRunning);
  // The trail is counted from 1, so trail[2] is the second and last record.
  ASSERT_EQ(state.trailCount, 2);
  EXPECT_EQ(state.trail[2].file, "END QAMC");
  EXPECT_EQ(asked.activity(), "");
  // Where an answer can be chosen, Esc only beeps.
  Asked answered(kThreeBlocks, "Esc");
  EXPECT_FALSE(answered.run());
  EXPECT_EQ(answered.test.backend.bells(), 1);
}

// A block holds 22 lines. The 30 lines after the single /answer fill A with a1 to a22, and the
// remaining eight go to B, a choice that exists only through this overflow.
TEST(QuestionTest, LongBlockSpillsIntoTheNext) {
  std::string file = "Q\r\n/answer\r\n";
  for (int i = 1; i <= 30; ++i) file += "a" + std::to_string(i) + "\r\n";
  Asked first(file, "A,x");
  first.run();
  EXPECT_EQ(first.test.row(1), "a1");
  EXPECT_EQ(first.test.row(22), "a22");
  Asked second(file, "B,x");
  second.run();
  EXPECT_EQ(second.test.row(1), "a23");
  EXPECT_EQ(second.test.row(8), "a30");
  EXPECT_EQ(second.test.row(9), "");
}

TEST(QuestionTest, MoreInformation) {
  struct Case {
    const char* itemLine;
    bool sequenceRunning;
    bool offered;
  };
  // The kind must be text, batch, music or sequence, in small letters: "TEXT" is not offered. A
  // sequence is held back while another one is running.
  const Case kCases[] = {
      {"text,more.txt,x", false, true},  {"batch,go.bat,x", false, true},
      {"music,tune.mus,x", false, true}, {"sequence,s.seq,x", false, true},
      {"sequence,s.seq,x", true, false}, {"menu,main.mnu,x", false, false},
      {"TEXT,more.txt,x", false, false}, {"qamc,other.qam,x", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.itemLine) + (c.sequenceRunning ? " in a sequence" : ""));
    const std::string file =
        crlfLines({"Q", "/answer", "/more", c.itemLine, "Answer A", "more of A", "/answer"});
    // The script stops after the choice, so the answer screen is still up when its rows are read.
    Asked asked(file, "A");
    asked.test.program.state.sequenceRunning = c.sequenceRunning;
    asked.run();
    // Neither /more nor its item line is shown; the answer begins with the line after them.
    EXPECT_EQ(asked.test.row(1), "Answer A");
    EXPECT_EQ(asked.test.row(2), "more of A");
    EXPECT_EQ(asked.test.row(25), c.offered ? std::string(kMore) : "");
  }
}

// The item line is read as three items: a short one takes the rest from the next lines, a long
// one leaves what follows for the next line read.
TEST(QuestionTest, MoreItemsAreAStream) {
  struct Case {
    std::string items;
    std::vector<std::string> rows;
  };
  // In the first case "text,more.txt" lacks its third item and takes "x" from the next line, so
  // "x" is not shown as answer text. In the third, "left over" follows the third item and becomes
  // the first row of the answer.
  const Case kCases[] = {
      {crlfLines({"text,more.txt", "x"}), {"Answer A", ""}},
      {crlfLines({"text", "more.txt", "x"}), {"Answer A", ""}},
      {crlfLines({"text,more.txt,x,left over"}), {"left over", "Answer A"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.items);
    // The items already end in CR LF, so the file is joined by hand instead of passing through
    // crlfLines.
    Asked asked("Q\r\n/answer\r\n/more\r\n" + c.items + "Answer A\r\n/answer\r\n", "A");
    asked.run();
    EXPECT_EQ(asked.test.row(1), c.rows[0]);
    EXPECT_EQ(asked.test.row(2), c.rows[1]);
    EXPECT_EQ(asked.test.row(25), kMore);
  }
}

TEST(QuestionTest, RightArrowOpensTheJumpWordsInQuestionMode) {
  const std::string file =
      crlfLines({"Q", "/answer", "/more", "text,b.txt,x", "Answer A", "/answer"});
  struct Case {
    const char* keys;
    bool boxShown;
  };
  // The first A chooses the answer. After Right the second A picks the entry in the box; after
  // Down the question has already ended and the second A is never read.
  const Case kCases[] = {{"A,Right,A", true}, {"A,Down,A", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    Asked asked(file, c.keys);
    asked.test.writeFile("q.jmp", "More on it\r\ntext,b.txt,x\r\n");
    asked.test.writeFile("b.txt", "b text\r\n");
    ProgramState& state = asked.test.program.state;
    // This is the value a text reader leaves behind when it ends with Esc.
    state.textReaderFlag = true;
    // In question mode the text is read at once; the keys run out inside it.
    EXPECT_EQ(asked.run(), !c.boxShown);
    // The jump file is entered in the state only when the box opens, so after Down it is still
    // empty.
    EXPECT_EQ(state.jumpFile, c.boxShown ? "q.jmp" : "");
    if (c.boxShown) {
      EXPECT_EQ(asked.test.row(1), "b text");
      // The entry names "x" as its jump file, and a running question holds the prompt back as
      // well.
      EXPECT_EQ(asked.test.row(25), "");
    }
  }
}

TEST(QuestionTest, EndRecordKeepsTheQuestionAfterJumpWords) {
  const std::string file =
      crlfLines({"Q", "/answer", "/more", "text,b.txt,x", "Answer A", "/answer"});
  // Choose A, open the box, pick the text, leave the text with Esc. No key is left after that, so
  // the question must end by itself once the text has been read.
  Asked asked(file, "A,Right,A,Esc");
  asked.test.writeFile("q.jmp", "More on it\r\ntext,b.txt,x\r\n");
  asked.test.writeFile("b.txt", "b text\r\n");
  ProgramState& state = asked.test.program.state;
  state.textReaderFlag = true;
  EXPECT_TRUE(asked.run());
  ASSERT_EQ(state.trailCount, 3);
  EXPECT_EQ(state.trail[2].kind, "text");
  EXPECT_EQ(state.trail[3].kind, "qamc");
  EXPECT_EQ(state.trail[3].file, "END QAMC");
  // The text was opened with "x" as its jump file; the end record must still carry the question's
  // own.
  EXPECT_EQ(state.trail[3].extra, "q.jmp");
}

TEST(QuestionTest, NotesOnBothScreens) {
  // The comments window takes eleven lines and then closes by itself, so no key is scripted to
  // leave it. The first Enter ends the typed line and the other ten leave empty ones. The x at the
  // end leaves the answer screen.
  Asked asked(kThreeBlocks, "F8,text:on the question,Enter*11,B,F8,text:on the answer,Enter*11,x");
  asked.test.program.state.colors.questionForeground = 14;
  asked.test.program.state.colors.questionBackground = 1;
  EXPECT_TRUE(asked.run());
  // Both notes expect the same time, so the comparison needs a test clock that stands still.
  const std::string header = "QAMC.FILE$ = q.qam          START: 02-01-1994 13:45:00\r\n";
  const std::string rule = std::string(80, '-') + "\r\n";
  std::string expected = header + rule + "on the question\r\n";
  for (int i = 0; i < 10; ++i) expected += "\r\n";
  expected += header + rule + "on the answer\r\n";
  for (int i = 0; i < 10; ++i) expected += "\r\n";
  EXPECT_EQ(logBytes(asked.test, "U-NOTES.DAT"), expected);
  // The answer screen was drawn twice, so its record stands twice.
  EXPECT_EQ(asked.activity(), answerRecord('B') + answerRecord('B'));
  EXPECT_EQ(asked.test.row(1), "No: Venus is white.");
  // Drawn again over the comments window, in the question's own colours.
  EXPECT_EQ(asked.test.console.screen().cell(1, 1).attribute, 0x1E);
  // The answer is one line long, so row 20 is blank; its attribute shows that the redraw colours
  // empty rows too.
  EXPECT_EQ(asked.test.console.screen().cell(20, 1).attribute, 0x1E);
}

TEST(QuestionTest, NotesKeyWithTheNotesLogOff) {
  Asked asked(kThreeBlocks, "F8,A,F8");
  asked.test.program.state.notesLogOn = false;
  // On the question screen F8 is then a refused key and beeps. On the answer screen it leaves like
  // another key, without a redraw, so there is one record.
  EXPECT_TRUE(asked.run());
  EXPECT_EQ(asked.test.backend.bells(), 1);
  EXPECT_EQ(asked.activity(), answerRecord('A'));
}

TEST(QuestionTest, BrokenFilesStopWithTheirMessage) {
  struct Case {
    const char* name;
    bool written;
    std::string bytes;
    const char* message;
  };
  // After /more the item line is required, and after the items at least one more line. In the last
  // case the three items are complete, and it is the read after them that fails.
  const Case kCases[] = {
      {"a missing file", false, "", "File not found"},
      {"/more on the last line", true, crlfLines({"Q", "/answer", "A", "/more"}),
       "Input past end of file"},
      {"an item line on the last line", true, crlfLines({"Q", "/answer", "/more", "text,b.txt,x"}),
       "Input past end of file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestProgram test;
    openLogs(test);
    if (c.written) test.writeFile("q.qam", c.bytes);
    // No keys are scripted: the failure comes while the file is loaded, before a choice is asked
    // for.
    EXPECT_EQ(failureOf([&] { runQuestion(test.program, "q.qam", ""); }), c.message);
  }
}

}  // namespace
}  // namespace coursh::testing
