// The dispatcher's rows and its Esc request, and the function-key handler.
#include "navigation/dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "program/program_state.h"
#include "services/console/keys.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

struct RowCase {
  Action action;
  // The keys that leave the viewer again.
  const char* keys;
  std::function<bool(const ProgramState&)> holds;
  // What only the viewer itself shows: a row of its screen, or a trace line.
  const char* firstRow;
  const char* traced;
};

const RowCase kRows[] = {
    {{"text", "intro.txt", "intro.jmp"},
     "Esc",
     [](const ProgramState& s) {
       return s.textFile == "intro.txt" && s.textJumpFile == "intro.jmp";
     },
     "A line",
     ""},
    {{"qamc", "quiz.qam", "quiz.jmp"},
     "A,Esc",
     [](const ProgramState& s) {
       return s.questionFile == "quiz.qam" && s.questionJumpFile == "quiz.jmp";
     },
     "Right",
     ""},
    {{"music", "tune.mus", "ignored"},
     "",
     [](const ProgramState& s) { return s.musicFile == "tune.mus"; },
     "",
     "tone "},
    {{"menu", "other.mnu", "other.jmp"},
     "A",
     [](const ProgramState& s) { return s.menuFile == "other.mnu" && s.menuExtra == "other.jmp"; },
     "",
     ""},
};

// Each row hands its file to its viewer, which runs and returns; a viewer that did not run (or
// failed on its file) would leave neither its screen nor its trace, or would not return.
TEST(DispatcherTest, RowsSetTheViewersFields) {
  for (const RowCase& row : kRows) {
    SCOPED_TRACE(row.action.kind);
    TestProgram test(keys(row.keys));
    test.writeFile("intro.txt", "A line\r\n");
    test.writeFile("quiz.qam", "Which?\r\n/answer\r\nRight\r\n");
    test.writeFile("tune.mus", "C\r\n");
    test.writeFile("other.mnu", "M\r\nChoose\r\nTour\r\nsequence,tour.seq\r\n");
    test.files.openForAppending("USER.DAT", kActivityLogChannel);
    test.files.openForAppending("U-NOTES.DAT", kNotesLogChannel);
    dispatchAction(test.program, row.action);
    EXPECT_TRUE(row.holds(test.program.state));
    EXPECT_EQ(test.backend.keysLeft(), 0u);
    if (*row.firstRow != '\0') {
      EXPECT_EQ(test.row(1), row.firstRow);
    }
    if (*row.traced != '\0') {
      const std::vector<std::string> events = test.trace.lines();
      EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                              [&](const std::string& e) { return e.starts_with(row.traced); }));
    }
  }
}

TEST(DispatcherTest, CommandRows) {
  TestProgram test(keys("y"));
  test.files.openForAppending("USER.DAT", kActivityLogChannel);
  ProgramState& state = test.program.state;
  dispatchAction(test.program, {"shellp", "edit notes.txt", ""});
  dispatchAction(test.program, {"batch", "lesson.bat", "lesson.jmp"});
  dispatchAction(test.program, {"shell", "", ""});
  // The interactive interpreter is the empty command line.
  EXPECT_EQ(test.runner.commands, (std::vector<std::string>{"edit notes.txt", "lesson.bat", ""}));
  ASSERT_EQ(state.trailCount, 2);
  EXPECT_EQ(state.trail[1].kind, "batch");
  EXPECT_EQ(state.trail[2].kind, "RETURN");
  EXPECT_EQ(state.trail[2].extra, "lesson.jmp");
}

// --secure: F9 and a "shell" entry only sound the bell, with the key that would have said "y"
// still waiting; the author's own commands run as ever.
TEST(DispatcherTest, TheSecureModeStartsNoInteractiveInterpreter) {
  TestProgram test(keys("y"));
  test.files.openForAppending("USER.DAT", kActivityLogChannel);
  ProgramState& state = test.program.state;
  state.options.secure = true;
  dispatchAction(test.program, {"shell", "", ""});
  state.lastKey = extendedKey(kScanF9);
  handleFunctionKey(test.program);
  dispatchAction(test.program, {"shellp", "edit notes.txt", ""});
  dispatchAction(test.program, {"batch", "lesson.bat", ""});
  EXPECT_EQ(test.runner.commands, (std::vector<std::string>{"edit notes.txt", "lesson.bat"}));
  const std::vector<std::string> events = test.trace.lines();
  EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), 2);
  // The interactive interpreter is traced as "run " with nothing after it.
  EXPECT_EQ(std::count(events.begin(), events.end(), "run "), 0);
  EXPECT_EQ(test.backend.keysLeft(), 1u);
  EXPECT_EQ(test.row(1), "");
  test.files.closeAll();
  EXPECT_EQ(test.readFile("USER.DAT").find("SHELLOUT"), std::string::npos);
}

TEST(DispatcherTest, UnknownKindDoesNothing) {
  TestProgram test(keys("a"));
  ProgramState& state = test.program.state;
  dispatchAction(test.program, {"txet", "intro.txt", ""});
  EXPECT_EQ(state.currentAction, Action{});
  EXPECT_EQ(state.textFile, "");
  EXPECT_EQ(test.backend.keysLeft(), 1u);
  // "sequence" belongs to the main loop.
  dispatchAction(test.program, {"sequence", "tour.seq", ""});
  EXPECT_EQ(state.trailCount, 0);
}

TEST(DispatcherTest, EscStepsBackOutsideSequencesAndQuestions) {
  TestProgram test;
  ProgramState& state = test.program.state;
  state.backStack[1] = {"menu", "a.mnu", ""};
  state.backStack[2] = {"menu", "b.mnu", ""};
  state.backCount = 2;
  state.currentAction = {"text", "x.txt", ""};

  state.sequenceRunning = true;
  dispatchStepBack(test.program);
  state.sequenceRunning = false;
  state.questionRunning = true;
  dispatchStepBack(test.program);
  EXPECT_EQ(state.currentAction, (Action{"text", "x.txt", ""}));
  EXPECT_EQ(state.backCount, 2);

  state.questionRunning = false;
  dispatchStepBack(test.program);
  EXPECT_EQ(state.currentAction, (Action{"menu", "a.mnu", ""}));
  EXPECT_EQ(state.backCount, 1);
  dispatchStepBack(test.program);
  EXPECT_EQ(state.currentAction, Action{});
  EXPECT_EQ(state.backCount, 1);
}

// Whatever the file of the "quit" Action, the program ends at once and the entries waiting in
// the trail reach the log as the final dump.
TEST(DispatcherTest, QuitEndsAtOnceWithTheFinalDump) {
  for (const char* file : {"quit", "now"}) {
    SCOPED_TRACE(file);
    TestProgram test;
    test.files.openForAppending("USER.DAT", kActivityLogChannel);
    ProgramState& state = test.program.state;
    state.trailAction = {"menu", "main.mnu", ""};
    EXPECT_TRUE(test.runUntilEnd([&](Program& program) {
      dispatchAction(program, {"quit", file, ""});
    }));
    EXPECT_FALSE(test.files.isOpen(kActivityLogChannel));
    EXPECT_EQ(test.readFile("USER.DAT"),
              "/begin dump/\r\n" + std::string(56, '-') +
                  "\r\n02-01-1994    13:45:00      menu          main.mnu      \r\n"
                  "/end dump/\r\n");
  }
}

TEST(FunctionKeyTest, BindingsReplaceTheCurrentAction) {
  TestProgram test;
  ProgramState& state = test.program.state;
  state.functionKeyBindings = {Action{"menu", "help.mnu", ""}, Action{}, Action{"shell", "", ""},
                               Action{"text", "f4.txt", "f4.jmp"}};
  for (int key = 0; key < 4; ++key) {
    state.currentAction = {"text", "was.txt", ""};
    state.lastKey = extendedKey(kScanF1 + key);
    handleFunctionKey(test.program);
    EXPECT_EQ(state.keyCode, kScanF1 + key);
    EXPECT_EQ(state.currentAction, state.functionKeyBindings[static_cast<std::size_t>(key)]) << key;
  }
}

TEST(FunctionKeyTest, OtherKeysAndF8WithNotesOffDoNothing) {
  TestProgram test(keys("Enter*11"));
  ProgramState& state = test.program.state;
  state.notesLogOn = false;
  state.currentAction = {"text", "was.txt", ""};
  for (int scan : {kScanF8, 63, kScanHome}) {
    state.lastKey = extendedKey(scan);
    handleFunctionKey(test.program);
    EXPECT_EQ(state.keyCode, scan);
  }
  EXPECT_EQ(state.currentAction, (Action{"text", "was.txt", ""}));
  EXPECT_EQ(test.backend.keysLeft(), 11u);
}

}  // namespace
}  // namespace coursh::testing
