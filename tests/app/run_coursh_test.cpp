// The coursh command itself, run headless as an author's script runs it: the exit statuses, the
// screen and attribute files, the trace and the fixed clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_program.h"

namespace coursh::testing {
namespace {

// A status of -1 means the program did not start or did not exit by itself. A real exit status
// lies between 0 and 255, so the two cannot be confused.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

class RunCourshTest : public ::testing::Test {
 protected:
  // Runs the binary in the test's directory with a small environment of its own; the commands
  // it runs go to /bin/true.
  RunResult coursh(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {COURSH_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // argv points into the strings of words, so words must not change from here until the program
    // has been started.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string path = "PATH=/usr/bin:/bin";
    std::string comspec = "COMSPEC=/bin/true";
    // This replaces the tester's environment entirely, so variables such as TERM and HOME do not
    // reach the program.
    std::vector<char*> environment = {path.data(), comspec.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is never a terminal here, which is what the rows without --keys rely on for
    // their refusal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Truncating matters because one test may run the program many times in the same directory: a
    // shorter output must not keep the tail of the previous one.
    posix_spawn_file_actions_addopen(&actions, 1, "run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "run.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    RunResult run;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number. There is no child to wait for then, and the result
    // keeps its -1.
    if (spawned != 0) return run;
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = test.readFile("run.out");
    run.err = test.readFile("run.err");
    return run;
  }

  // The directory is a plain prefix: empty, or ending in a slash. The menu's entries answer to a
  // to d in order: a tune, a shell command, a text that does not exist and a tune with an error.
  // File names are in upper case while the subject asks for main.mnu, so finding them depends on
  // case being ignored.
  void writeSubject(const std::string& directory) {
    test.writeFile(directory + "SUBJECT.DAT", "start menu main.mnu\r\n");
    test.writeFile(directory + "MAIN.MNU",
                   "Title\r\nsub\r\nTune\r\nmusic,tune.mus\r\nList\r\nshellp ls\r\n"
                   "Missing\r\ntext,none.txt\r\nBad tune\r\nmusic,bad.mus\r\n");
    test.writeFile(directory + "tune.mus", "T120 L4 C\r\n");
    test.writeFile(directory + "bad.mus", "ML C\r\nC X\r\n");
    // A menu that ends between a label and its action line.
    test.writeFile(directory + "cut.dat", "start menu cut.mnu\r\n");
    test.writeFile(directory + "cut.mnu", "Title\r\nsub\r\nA label\r\n");
  }

  // Each test gets a new fixture and so its own TestProgram, but the rows of one table share it,
  // along with the files earlier runs left.
  TestProgram test;
};

TEST_F(RunCourshTest, ExitsWithTheStatusOfHowTheRunEnded) {
  writeSubject("");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string error;
  };
  // Status 0 is a run that used up its keys, 1 a fatal error and 2 a usage error. The error need
  // only occur somewhere in the output, which lets the SUBJECT.DAT/logs row leave out the start of
  // the full path. A missing file and a missing directory give different messages.
  const Case kCases[] = {
      {{"--keys", ""}, 0, ""},
      {{"--keys", "a,Enter*3"}, 0, ""},
      {{"--keys", "c"}, 1, "coursh: none.txt: File not found\n"},
      {{"--keys", "d"}, 1, "coursh: Illegal function call\n"},
      {{"--keys", "a", "missing.dat"}, 1, "coursh: missing.dat: File not found\n"},
      {{"--keys", "a", "nowhere/subject.dat"}, 1, "coursh: nowhere/subject.dat: Path not found\n"},
      {{"--keys", "", "cut.dat"}, 1, "coursh: cut.mnu: Input past end of file\n"},
      {{"--keys", "a", "--log-dir", "/sys/coursh/logs"},
       1,
       "coursh: /sys/coursh/logs: Path/File access error\n"},
      {{"--keys", "a", "--log-dir", "SUBJECT.DAT/logs"}, 1, "/SUBJECT.DAT/logs: Path not found\n"},
      {{"--keys", "a,Bogus"}, 2, "unknown key token 'Bogus'"},
      {{"--bogus"}, 2, "unknown option '--bogus'"},
      {{"--keys"}, 2, "option '--keys' needs a value"},
      // No terminal to run in: the refusal says so, and how to run without one.
      {{},
       1,
       "coursh: cannot open the terminal: standard input is not a terminal (use --keys for a "
       "headless run)\n"},
      {{"--plain"},
       1,
       "coursh: cannot open the terminal: standard input is not a terminal (use --keys for a "
       "headless run)\n"},
  };
  for (const Case& c : kCases) {
    RunResult run = coursh(c.arguments);
    EXPECT_EQ(run.status, c.status) << (c.arguments.empty() ? "no arguments" : c.arguments.back());
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    // After a fatal error one line says what failed.
    if (c.status == 1) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
}

TEST_F(RunCourshTest, TracesEveryEventOfTheRun) {
  writeSubject("Course/");
  // The drive and the backslash in the subject become the first two events, and "course" must
  // match the directory written as "Course".
  RunResult run = coursh({"--keys", "a,b,Enter,d", "--trace", "-", "c:course\\subject.dat"});
  EXPECT_EQ(run.status, 1);
  // The first tune's note sounds for 175 and rests for 25, 200 together; under ML it fills all 200
  // with no rest. The C before the faulty X leaves no tone, and "end" is written even after a
  // fatal error.
  EXPECT_EQ(run.out,
            "drive C:\ncd course\ntone 1047 175\nrest 25\nrun ls\nbeep\ntone 1047 200\n"
            "fatal Illegal function call\nend\n");
}

TEST_F(RunCourshTest, WritesTheScreenFilesWhereTheRunWasStarted) {
  writeSubject("course/");
  RunResult run = coursh({"--keys", "", "--screen", "screen.txt", "--attrs", "screen.attrs",
                          "--clock", "1994-02-01 13:45:00", "course/subject.dat"});
  EXPECT_EQ(run.status, 0);
  std::string screen = test.readFile("screen.txt");
  EXPECT_EQ(screen.substr(0, 10), "Title\nsub\n");
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
  std::string attributes = test.readFile("screen.attrs");
  // Each of the 25 rows has two hexadecimal digits for each of 80 columns and a line end: 2 * 80 +
  // 1 = 161 bytes.
  ASSERT_EQ(attributes.size(), 25u * 161u);
  for (std::size_t row = 0; row < 25; ++row) {
    std::string line = attributes.substr(row * 161, 161);
    EXPECT_EQ(line.back(), '\n');
    // The first character that is not a digit must be the line end, at index 160.
    EXPECT_EQ(line.find_first_not_of("0123456789abcdef"), 160u) << line;
  }
  EXPECT_EQ(test.readFile("course/USER.DAT").substr(0, 36), "starting      02-01-1994    13:45:00");
  // The run works inside course, where USER.DAT goes, but names given on the command line stay
  // relative to the starting directory.
  EXPECT_FALSE(test.fileExists("course/screen.txt"));
}

TEST_F(RunCourshTest, WritesTheScreenToStandardOutput) {
  writeSubject("");
  RunResult run = coursh({"--keys", "", "--screen", "-"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(0, 10), "Title\nsub\n");
  // Exactly 25 line ends also shows that nothing else was written to standard output along with
  // the screen.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 25);
}

}  // namespace
}  // namespace coursh::testing
