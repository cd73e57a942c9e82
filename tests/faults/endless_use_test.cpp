// Hours of use: a learner who follows jump words from text to text, reads a menu again, steps
// back, or tries a question again, over and over. Each of these loops in the screen that is
// running, so thousands of them run on a stack of 1 MiB, which recursion per step would overflow.
#include <gtest/gtest.h>
#include <pthread.h>

#include <ostream>
#include <string>
#include <string_view>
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

Keys repeated(const Keys& keys, int times) {
  Keys all;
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
  runOnSmallStack(test, [](Program& program) { runTextReader(program, "a.txt", "a.jmp"); });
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
  runOnSmallStack(test, [](Program& program) { runMenuScreen(program, "main.mnu", ""); });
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

// The jump files that the question records of an activity log name, in file order: those of the
// starts and those of the ends. The extra is the last zone of a trail line in both dump layouts.
struct QuestionRecords {
  std::vector<std::string> starts;
  std::vector<std::string> ends;
  int answers = 0;
};

QuestionRecords questionRecords(const std::string& log) {
  constexpr std::string_view kTrailLine = "02-01-1994    13:45:00      ";
  constexpr std::size_t kExtraColumn = 56;
  QuestionRecords records;
  std::size_t start = 0;
  for (std::size_t end = 0; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = log.substr(start, end - start);
    if (line.find("ANSWER SELECTED = A") != std::string::npos) ++records.answers;
    if (!line.starts_with(kTrailLine) || line.find("qamc") == std::string::npos) continue;
    const std::string extra = line.size() > kExtraColumn ? line.substr(kExtraColumn) : "";
    (line.find("END QAMC") != std::string::npos ? records.ends : records.starts).push_back(extra);
  }
  return records;
}

// "Try again" in the jump words of a question, 600 times, and then Esc on the answer. The two
// jump files take turns, so the end records show that each names the jump file of its own
// start, from the last question back to the first, as if each had been asked inside the last.
TEST(EndlessUseTest, AQuestionTriedAgainFromItsJumpWordsLoopsInTheQuestion) {
  constexpr int kRounds = 600;
  Keys script = keys("a");
  const Keys again = repeated(keys("a,Right,a"), kRounds - 1);
  script.insert(script.end(), again.begin(), again.end());
  const Keys last = keys("a,Esc");
  script.insert(script.end(), last.begin(), last.end());
  TestProgram test(script);
  test.writeFile("SUBJECT.DAT", "start menu main.mnu\r\n");
  test.writeFile("main.mnu", "MAIN\r\n\r\nA question\r\nqamc,q.qam,q.jmp\r\n");
  test.writeFile("q.qam", "Which?\r\n/answer\r\n/more\r\ntext,a.txt,x\r\nThis one\r\n/answer\r\n");
  test.writeFile("q.jmp", "Try again\r\nqamc,q.qam,r.jmp\r\n");
  test.writeFile("r.jmp", "Try again\r\nqamc,q.qam,q.jmp\r\n");
  runOnSmallStack(test, runProgram);
  EXPECT_EQ(test.backend.keysLeft(), 0u);
  EXPECT_EQ(test.row(1), "MAIN");
  EXPECT_FALSE(test.program.state.questionRunning);

  test.files.closeAll();
  const QuestionRecords records = questionRecords(test.readFile("USER.DAT"));
  EXPECT_EQ(records.answers, kRounds);
  ASSERT_EQ(records.starts.size(), static_cast<std::size_t>(kRounds));
  for (int round = 0; round < kRounds; ++round) {
    EXPECT_EQ(records.starts[static_cast<std::size_t>(round)], round % 2 == 0 ? "q.jmp" : "r.jmp");
  }
  // The final dump of the end records the last record made once more: the first question's end.
  ASSERT_EQ(records.ends.size(), static_cast<std::size_t>(kRounds + 1));
  EXPECT_EQ(records.ends.back(), "q.jmp");
  std::vector<std::string> endsInStartOrder(records.ends.rbegin() + 1, records.ends.rend());
  EXPECT_EQ(endsInStartOrder, records.starts);
}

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
