// The interpreter as a real child process: its arguments, its environment, its input.
#include "services/system/command_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <string>

#include "support/test_program.h"

namespace coursh::testing {
namespace {

TEST(ProcessRunnerTest, RunsALineWithExactlyTheGivenEnvironment) {
  TestProgram test;
  ProcessRunner runner(true);
  ASSERT_TRUE(runner.run("/bin/sh", "echo \"$GREETING,$HOME\" > out.txt; /usr/bin/env > env.txt",
                         {"GREETING=hello, world"}));
  EXPECT_EQ(test.readFile("out.txt"), "hello, world,\n");
  std::string environment = test.readFile("env.txt");
  EXPECT_NE(environment.find("GREETING=hello, world\n"), std::string::npos);
  EXPECT_EQ(environment.find("HOME="), std::string::npos);
}

TEST(ProcessRunnerTest, PassesTheLineAfterDashCOrNothing) {
  TestProgram test;
  test.writeFile("args.sh", "#!/bin/sh\necho \"$#:$*\" >> args.txt\n");
  std::string script = test.directory() + "/args.sh";
  ::chmod(script.c_str(), 0755);
  ProcessRunner runner(true);
  EXPECT_TRUE(runner.run(script, "", {}));
  EXPECT_TRUE(runner.run(script, "copy a, b", {}));
  EXPECT_EQ(test.readFile("args.txt"), "0:\n2:-c copy a, b\n");
}

TEST(ProcessRunnerTest, GivesNoKeyboardToAHeadlessCommand) {
  TestProgram test;
  ProcessRunner runner(true);
  EXPECT_TRUE(runner.run("/bin/sh", "cat > typed.txt", {}));
  EXPECT_EQ(test.readFile("typed.txt"), "");
}

// A command stopped by Ctrl-Z while this program does not stop with it (a secure run) is
// continued, so neither waits for ever. A watchdog continues it itself should the runner not.
TEST(ProcessRunnerTest, ACommandThatIsStoppedIsContinued) {
  TestProgram test;
  ProcessRunner runner(true);
  auto ran = std::async(std::launch::async, [&] {
    return runner.run("/bin/sh", "echo $$ > pid.txt; kill -STOP $$; echo went on > out.txt", {});
  });
  const bool ended = ran.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  if (!ended) ::kill(std::stoi(test.readFile("pid.txt")), SIGCONT);
  EXPECT_TRUE(ran.get());
  EXPECT_TRUE(ended) << "the stopped command was left stopped";
  EXPECT_EQ(test.readFile("out.txt"), "went on\n");
}

TEST(ProcessRunnerTest, SaysWhenTheInterpreterCannotStart) {
  TestProgram test;
  ProcessRunner runner(true);
  EXPECT_FALSE(runner.run("/nonexistent/command.com", "dir", {}));
  EXPECT_FALSE(runner.run(test.directory(), "dir", {}));
}

}  // namespace
}  // namespace coursh::testing
