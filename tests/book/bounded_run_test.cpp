// The helper the book runs (dot): its output read back, killed when its time is up, and never
// left running when the book is told to end, which a child process of the test is, by SIGTERM.
#include "book/bounded_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace coursh {
namespace {

class BoundedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string scratch =
        (std::filesystem::temp_directory_path() / "coursh-bounded-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    scratch_ = scratch;
  }
  void TearDown() override { std::filesystem::remove_all(scratch_); }

  std::filesystem::path scratch_;
};

TEST_F(BoundedRunTest, ItsOutputIsReadBack) {
  std::ofstream(scratch_ / "in") << "digraph {}\n";
  const int input = ::open((scratch_ / "in").c_str(), O_RDONLY);
  const BoundedRun run = runBounded({"cat"}, input, std::chrono::seconds(30));
  EXPECT_EQ(run.output, "digraph {}\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.timedOut);
  EXPECT_FALSE(run.notRun);
  EXPECT_TRUE(runBounded({"coursh-no-such-program"}, input, std::chrono::seconds(30)).notRun);
  ::close(input);
}

// cat on a pipe no one writes to waits for ever: the limit ends it.
TEST_F(BoundedRunTest, TheTimeLimitEndsIt) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const BoundedRun run = runBounded({"cat"}, pipe[0], std::chrono::milliseconds(1));
  ::close(pipe[0]);
  ::close(pipe[1]);
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.status, -1);
}

// A helper that says who it is through a FIFO, then waits for ever; the process running it is
// sent SIGTERM, ends by it, and the helper is gone with it.
TEST_F(BoundedRunTest, EndingTheBookEndsTheHelper) {
  const std::string fifo = (scratch_ / "pid").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t book = ::fork();
  ASSERT_GE(book, 0);
  if (book == 0) {
    runBounded({"sh", "-c", "echo $$ > '" + fifo + "'; exec cat"}, pipe[0],
               std::chrono::seconds(300));
    ::_exit(0);
  }
  ::close(pipe[0]);
  std::ifstream said(fifo);
  pid_t helper = 0;
  said >> helper;
  ASSERT_GT(helper, 0);
  ASSERT_EQ(::kill(helper, 0), 0);
  ASSERT_EQ(::kill(book, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(book, &status, 0), book);
  ::close(pipe[1]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  // The book waited for its helper before it ended, so the helper is gone, not a zombie.
  EXPECT_EQ(::kill(helper, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace coursh
