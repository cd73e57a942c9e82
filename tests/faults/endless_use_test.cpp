// Hours of use: a learner who follows jump words from text to text, reads a menu again and
// steps back, over and over. Each of these loops in the screen that is running, so 100,000 of
// them run on a stack of 1 MiB, which any recursion per step would overflow at once.
#include <gtest/gtest.h>
#include <pthread.h>

#include <ostream>
#include <string>
#include <vector>

#include "navigation/menu_screen.h"
#include "startup/start_up.h"
#include "support/test_program.h"
#include "viewers/text_reader.h"

namespace coursh::testing {
namespace {

constexpr int kSteps = 100000;
constexpr std::size_t kSmallStack = 1 << 20;

// Runs `operation` on `test` in a thread of its own with a small stack, until the keys run out.
void runOnSmallStack(TestProgram& test, void (*operation)(Program&)) {
  struct Job {
    TestProgram* test;
    void (*operation)(Program&);
    bool ended = false;
  } job{&test, operation};
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
  pthread_t thread{};
  auto body = [](void* argument) -> void* {
    Job& running = *static_cast<Job*>(argument);
    running.ended = running.test->runUntilEnd(running.operation);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, body, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_TRUE(job.ended) << "the keys ran out in the screen";
}

std::vector<std::string> repeated(const std::vector<std::string>& keys, int times) {
  std::vector<std::string> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), keys.begin(), keys.end());
  return all;
}

void openLogs(TestProgram& test) {
  test.files.openForAppending("USER.DAT", kActivityLogChannel);
  test.files.openForAppending("U-NOTES.DAT", kNotesLogChannel);
}

// Half of the restarts come from a jump word that names the text itself, half from F3.
TEST(EndlessUseTest, TextsRestartTheReaderInPlace) {
  TestProgram test(repeated(keys("Right,a,F3"), kSteps / 2));
  openLogs(test);
  test.writeFile("a.txt", "A text that leads to itself\r\n");
  test.writeFile("a.jmp", "Again\r\ntext,a.txt,a.jmp\r\n");
  test.program.state.functionKeyBindings[2] = {"text", "a.txt", "a.jmp"};
  test.program.state.textFile = "a.txt";
  test.program.state.textJumpFile = "a.jmp";
  runOnSmallStack(test, runTextReader);
  EXPECT_EQ(test.backend.keysLeft(), 0u);
  EXPECT_EQ(test.row(1), "A text that leads to itself");
}

struct MenuCase {
  const char* name;
  const char* keys;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for.
void PrintTo(const MenuCase& menuCase, std::ostream* out) { *out << menuCase.name; }

class EndlessMenuTest : public ::testing::TestWithParam<MenuCase> {};

// The three ways back to a menu share the 100,000 steps.
TEST_P(EndlessMenuTest, LoopsInTheMenuScreen) {
  TestProgram test(repeated(keys(GetParam().keys), kSteps / 3));
  openLogs(test);
  test.writeFile("main.mnu",
                 "MAIN\r\n\r\nAgain\r\nmenu,main.mnu\r\nOn\r\nmenu,second.mnu\r\n"
                 "A text\r\ntext,a.txt,a.jmp\r\n");
  test.writeFile("second.mnu", "SECOND\r\n\r\nBack\r\nmenu,main.mnu\r\n");
  test.writeFile("a.txt", "A text\r\n");
  test.writeFile("a.jmp", "The main menu\r\nmenu,main.mnu\r\n");
  test.program.state.menuFile = "main.mnu";
  runOnSmallStack(test, runMenuScreen);
  EXPECT_EQ(test.backend.keysLeft(), 0u);
  EXPECT_EQ(test.row(1), "MAIN");
}

INSTANTIATE_TEST_SUITE_P(Steps, EndlessMenuTest,
                         ::testing::Values(MenuCase{"ReadAgain", "a"},
                                           MenuCase{"StepBack", "b,Esc"},
                                           MenuCase{"JumpWordToAMenu", "c,Right,a"}),
                         [](const ::testing::TestParamInfo<MenuCase>& param) {
                           return std::string(param.param.name);
                         });

constexpr std::string_view kRedirectError = "ERROR IN REDIRECT MAIN, CANNOT FIND FILE";

int tonesPlayed(const Trace& trace) {
  int tones = 0;
  for (const std::string& line : trace.lines()) tones += line.starts_with("tone ") ? 1 : 0;
  return tones;
}

// A sequence whose last line names itself, and whose one step plays a note.
void writeSelfChain(TestProgram& test, const std::string& step) {
  test.writeFile("s.seq", step + "\r\nsequence,s.seq\r\n");
  test.writeFile("t.mus", "T255 L64 ML C\r\n");
  test.writeFile("a.txt", "A text\r\n");
  test.program.state.currentAction = {"sequence", "s.seq", ""};
}

TEST(EndlessUseTest, AThousandSequencesWithoutAKeyEndTheMainLoop) {
  TestProgram test;
  openLogs(test);
  writeSelfChain(test, "music,t.mus");
  int status = -1;
  EXPECT_TRUE(test.runUntilEnd(runMainLoop, &status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tonesPlayed(test.trace), 1000);
  EXPECT_NE(test.screen().find(kRedirectError), std::string::npos) << test.screen();
}

// One key read anywhere in a sequence starts the count again.
TEST(EndlessUseTest, AChainThatReadsKeysRunsOn) {
  TestProgram test(keys("Esc*1500"));
  openLogs(test);
  writeSelfChain(test, "text,a.txt,x");
  EXPECT_TRUE(test.runUntilEnd(runMainLoop));
  EXPECT_EQ(test.backend.keysLeft(), 0u);
  EXPECT_EQ(test.screen().find(kRedirectError), std::string::npos) << test.screen();
}

}  // namespace
}  // namespace coursh::testing
