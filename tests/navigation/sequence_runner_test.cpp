// The sequence runner: which steps are carried out, what goes back to the main loop, and chains
// of sequences through the main loop.
#include "navigation/sequence_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "program/program_state.h"
#include "services/console/keys.h"
#include "startup/start_up.h"
#include "support/failure_of.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

void runFile(TestProgram& test, const std::string& lines) {
  test.writeFile("tour.seq", lines);
  runSequence(test.program, "tour.seq", "tour.jmp");
}

TEST(SequenceRunnerTest, OneLineGoesStraightBack) {
  TestProgram test;
  runFile(test, "MENU,Main.mnu,Main.jmp\r\n");
  const ProgramState& state = test.program.state;
  EXPECT_EQ(state.currentAction, (Action{"menu", "main.mnu", "main.jmp"}));
  EXPECT_FALSE(state.sequenceRunning);
  EXPECT_EQ(state.trailAction, (Action{"sequence", "tour.seq", "tour.jmp"}));
  EXPECT_EQ(state.trailCount, 1);
  EXPECT_FALSE(test.files.isOpen(kContentChannel));
}

TEST(SequenceRunnerTest, StepsAreCarriedOutUpToAMenuLine) {
  TestProgram test(keys("Esc"));
  test.writeFile("a.txt", "The first text\r\n");
  ProgramState& state = test.program.state;
  // The Esc request of a caller is never taken for a step.
  state.keyCode = kKeyEsc;
  runFile(test, "text,a.txt,a.jmp,more\r\nmenu,m.mnu\r\ntext,b.txt\r\nsequence,other.seq\r\n");
  EXPECT_EQ(state.textFile, "a.txt");
  EXPECT_EQ(state.textJumpFile, "a.jmp");
  EXPECT_EQ(state.currentAction, (Action{"menu", "m.mnu", ""}));
  EXPECT_FALSE(state.sequenceRunning);
}

// A text, a question whose jump-word box is left with Esc, a second text, then a menu: the Esc of
// the box is not taken for the next step, and every step runs until the learner leaves it.
TEST(SequenceRunnerTest, EveryStepRunsAfterAnEscInsideAStep) {
  TestProgram test(keys("Esc,a,Right,Esc,Esc"));
  test.files.openForAppending("USER.DAT", kActivityLogChannel);
  test.writeFile("a.txt", "The first text\r\n");
  test.writeFile("b.txt", "The second text\r\n");
  test.writeFile("q.qam",
                 "Which?\r\n/answer\r\nThis one.\r\n/more\r\ntext,more.txt,x\r\n/answer\r\n");
  test.writeFile("q.jmp", "More\r\ntext,more.txt\r\n");
  runFile(test, "text,a.txt\r\nqamc,q.qam,q.jmp\r\ntext,b.txt\r\nmenu,main.mnu\r\n");
  const ProgramState& state = test.program.state;
  EXPECT_EQ(test.backend.keysLeft(), 0u);
  EXPECT_EQ(test.row(1), "The second text");
  EXPECT_EQ(state.currentAction, (Action{"menu", "main.mnu", ""}));
  EXPECT_FALSE(state.sequenceRunning);
  const char* kTrailed[] = {"tour.seq", "a.txt", "q.qam", "END QAMC", "b.txt"};
  ASSERT_EQ(state.trailCount, 5);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(state.trail[i].file, kTrailed[i - 1]) << i;
  }
}

TEST(SequenceRunnerTest, SixtyFourLinesAtMost) {
  TestProgram test;
  std::string lines;
  for (int n = 1; n <= 70; ++n) lines += "nothing,step" + std::to_string(n) + "\r\n";
  runFile(test, lines);
  EXPECT_EQ(test.program.state.currentAction, (Action{"nothing", "step64", ""}));
}

TEST(SequenceRunnerTest, EmptyFileHandsBackNothing) {
  TestProgram test;
  runFile(test, "");
  EXPECT_EQ(test.program.state.currentAction, Action{});
  EXPECT_FALSE(test.program.state.sequenceRunning);
}

TEST(SequenceRunnerTest, ChainsThroughTheMainLoop) {
  TestProgram test;
  test.writeFile("first.seq", "nothing,x\r\nsequence,second.seq\r\n");
  test.writeFile("second.seq", "menu,main.mnu\r\n");
  test.writeFile("main.mnu", "MAIN\r\n\r\n");
  ProgramState& state = test.program.state;
  state.currentAction = {"sequence", "first.seq", ""};
  EXPECT_TRUE(test.runUntilEnd(runMainLoop));
  EXPECT_EQ(test.row(1), "MAIN");
  EXPECT_FALSE(state.sequenceRunning);
  EXPECT_EQ(state.trail[1].file, "first.seq");
  EXPECT_EQ(state.trail[2].file, "second.seq");
  EXPECT_EQ(state.trail[3].file, "main.mnu");
}

TEST(SequenceRunnerTest, MissingFileIsAFileError) {
  TestProgram test;
  EXPECT_EQ(failureOf([&] { runSequence(test.program, "none.seq", ""); }), "File not found");
}

}  // namespace
}  // namespace coursh::testing
