// The system services: the environment rules, the command line, the time as text, the choice
// of interpreter, and the drive and directory commands the program carries out itself.
#include "services/system/system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "services/base/trace.h"
#include "support/failure_of.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

using Environment = std::vector<std::string>;

// Remembers which interpreter each run asked for.
class InterpreterRunner : public CommandRunner {
 public:
  // Each call is recorded before the result is returned, so a run that is refused still leaves its
  // entry in both lists.
  bool run(const std::string& interpreter, const std::string& commandLine,
           const Environment& environment) override {
    interpreters.push_back(interpreter);
    lines.push_back(commandLine);
    lastEnvironment = environment;
    return canStart;
  }
  std::vector<std::string> interpreters;
  std::vector<std::string> lines;
  Environment lastEnvironment;
  // Set to false to play an interpreter that cannot be started; the System is then expected to
  // fail with kIllegalFunctionCall.
  bool canStart = true;
};

class SystemTest : public ::testing::Test {
 protected:
  // The System shares the fixture's clock, runner and trace: tests set the clock or ask for trace
  // lines after this call and expect the System to follow.
  System make(Environment environment, std::string commandLine = {}) {
    return System(clock, runner, trace, std::move(environment), std::move(commandLine));
  }

  // The last field is hundredths of a second, the one the rounding cases vary.
  FixedClock clock{ClockReading{1994, 2, 1, 13, 45, 0, 0}};
  InterpreterRunner runner;
  Trace trace;
};

TEST_F(SystemTest, SetsReplacesAndRemovesEnvironmentEntries) {
  // PATH and Path stand side by side because names are compared with their case; setting one must
  // leave the other alone.
  const Environment kStart = {"PATH=/bin", "COMSPEC=/bin/sh", "Path=mixed"};
  struct Case {
    std::string_view entry;
    Environment after;
  };
  // The name ends at the first blank or equals sign, and a set entry moves to the end of the list.
  // Blanks before the equals sign are dropped, those after it kept: "PATH   =  X" gives "PATH=
  // X". A value that is empty or a single semicolon, with or without blanks before it, removes the
  // entry, but ";;" is stored as it is.
  const Case kCases[] = {
      {"DOSPATH=c:\\bin", {"PATH=/bin", "COMSPEC=/bin/sh", "Path=mixed", "DOSPATH=c:\\bin"}},
      {"PATH=/usr/bin", {"COMSPEC=/bin/sh", "Path=mixed", "PATH=/usr/bin"}},
      {"path=/x", {"PATH=/bin", "COMSPEC=/bin/sh", "Path=mixed", "path=/x"}},
      {"PATH X", {"COMSPEC=/bin/sh", "Path=mixed", "PATH=X"}},
      {"PATH =X", {"COMSPEC=/bin/sh", "Path=mixed", "PATH=X"}},
      {"PATH   =  X", {"COMSPEC=/bin/sh", "Path=mixed", "PATH=  X"}},
      {"PATH= X", {"COMSPEC=/bin/sh", "Path=mixed", "PATH= X"}},
      {"PATH=a=b c", {"COMSPEC=/bin/sh", "Path=mixed", "PATH=a=b c"}},
      {"PATH a=b", {"COMSPEC=/bin/sh", "Path=mixed", "PATH=a=b"}},
      {"PATH=;;", {"COMSPEC=/bin/sh", "Path=mixed", "PATH=;;"}},
      {"PATH=", {"COMSPEC=/bin/sh", "Path=mixed"}},
      {"PATH=;", {"COMSPEC=/bin/sh", "Path=mixed"}},
      {"PATH=  ;", {"COMSPEC=/bin/sh", "Path=mixed"}},
      {"PATH ;", {"COMSPEC=/bin/sh", "Path=mixed"}},
      {"PATH==", {"COMSPEC=/bin/sh", "Path=mixed"}},
      {"PATH ", {"COMSPEC=/bin/sh", "Path=mixed"}},
      {"MISSING=", kStart},
  };
  for (const Case& c : kCases) {
    // A new System for each case, since an entry set by one case would otherwise change the
    // starting list of the next.
    System system = make(kStart);
    system.setEnvironmentEntry(c.entry);
    EXPECT_EQ(system.environment(), c.after) << c.entry;
  }
}

TEST_F(SystemTest, RefusesEntriesWithoutAName) {
  System system = make({"PATH=/bin"});
  // "PATH" fails because no separator follows the name; " PATH=x" fails because the blank ends the
  // name before it has begun.
  for (std::string_view entry : {"", "PATH", "=x", " PATH=x"}) {
    EXPECT_EQ(failureOf([&] { system.setEnvironmentEntry(entry); }), kIllegalFunctionCall) << entry;
  }
  // The value alone is 2 << 20 = 2,097,152 characters. Too much text has its own error, distinct
  // from that of a malformed entry.
  std::string huge = "BIG=" + std::string(2 << 20, 'x');
  EXPECT_EQ(failureOf([&] { system.setEnvironmentEntry(huge); }), kOutOfMemory);
  // A refused entry must leave the environment exactly as it was.
  EXPECT_EQ(system.environment(), Environment{"PATH=/bin"});
}

TEST_F(SystemTest, GivesTheCommandLineTailUpperCased) {
  struct Case {
    std::string line;
    std::string tail;
  };
  // Leading blanks go but trailing ones stay, and a CR or a zero byte ends the text. The explicit
  // length 10 keeps the zero byte and "rest" in the string, which would otherwise stop at "a.dat".
  // Byte E4 stays as it is: only ASCII letters are raised.
  const Case kCases[] = {
      {"", ""},
      {"   ", ""},
      {"   lessons\\my.dat  ", "LESSONS\\MY.DAT  "},
      {"a.dat\rrest", "A.DAT"},
      {std::string("a.dat\0rest", 10), "A.DAT"},
      {"\xE4x", "\xE4X"},
  };
  for (const Case& c : kCases) EXPECT_EQ(make({}, c.line).commandLineTail(), c.tail) << c.line;
}

TEST_F(SystemTest, GivesTheDateAndTheTimeRoundedToTheSecond) {
  System system = make({});
  EXPECT_EQ(system.dateText(), "02-01-1994");
  struct Case {
    ClockReading reading;
    std::string_view time;
  };
  // From 50 hundredths on, the second goes up and carries into minutes and hours. The last half
  // second of the day gives "24:00:00": it does not wrap to "00:00:00".
  const Case kCases[] = {
      {{1994, 2, 1, 13, 45, 0, 49}, "13:45:00"},  {{1994, 2, 1, 13, 45, 0, 50}, "13:45:01"},
      {{1994, 2, 1, 9, 5, 7, 99}, "09:05:08"},    {{1994, 2, 1, 13, 59, 59, 50}, "14:00:00"},
      {{1994, 2, 1, 23, 59, 59, 49}, "23:59:59"}, {{1994, 2, 1, 23, 59, 59, 50}, "24:00:00"},
  };
  for (const Case& c : kCases) {
    clock.set(c.reading);
    EXPECT_EQ(system.timeText(), c.time);
  }
  clock.set({2005, 12, 31, 0, 0, 0, 0});
  EXPECT_EQ(system.dateText(), "12-31-2005");
}

TEST_F(SystemTest, ChoosesTheInterpreterFromTheProgramsEnvironment) {
  struct Case {
    Environment environment;
    std::string_view command;
    std::string_view interactive;
  };
  // COMSPEC comes first for both uses; SHELL counts only for the interactive one, and /bin/sh is
  // the last resort. An empty value counts as unset, and "comspec" in small letters is another
  // name.
  const Case kCases[] = {
      {{"COMSPEC=/bin/dash", "SHELL=/bin/bash"}, "/bin/dash", "/bin/dash"},
      {{"SHELL=/bin/bash"}, "/bin/sh", "/bin/bash"},
      {{"comspec=/bin/dash"}, "/bin/sh", "/bin/sh"},
      {{"COMSPEC=", "SHELL="}, "/bin/sh", "/bin/sh"},
      {{}, "/bin/sh", "/bin/sh"},
  };
  for (const Case& c : kCases) {
    System system = make(c.environment);
    EXPECT_EQ(system.commandInterpreter(), c.command);
    EXPECT_EQ(system.interactiveInterpreter(), c.interactive);
  }
  System system = make({"SHELL=/bin/bash"});
  // The interpreter is looked up at each request, so an entry the program sets later takes effect.
  system.setEnvironmentEntry("COMSPEC=/usr/bin/zsh");
  EXPECT_EQ(system.commandInterpreter(), "/usr/bin/zsh");
}

TEST_F(SystemTest, RunsTheInterpreterWithTheProgramsEnvironment) {
  System system = make({"COMSPEC=/bin/dash", "SHELL=/bin/bash"});
  system.setEnvironmentEntry("DOSPATH=x");
  system.runInterpreter("dir, /w");
  // An empty line still goes to the COMSPEC interpreter, not to SHELL, and reaches the runner as
  // an empty string.
  system.runInterpreter("");
  EXPECT_EQ(runner.interpreters, (std::vector<std::string>{"/bin/dash", "/bin/dash"}));
  EXPECT_EQ(runner.lines, (std::vector<std::string>{"dir, /w", ""}));
  EXPECT_EQ(runner.lastEnvironment, system.environment());
  runner.canStart = false;
  EXPECT_EQ(failureOf([&] { system.runInterpreter("dir"); }), kIllegalFunctionCall);
}

TEST_F(SystemTest, ChangesTheDriveAndKeepsTheDirectory) {
  TestProgram test;
  System system = make({});
  trace.keepLines(true);
  // Drives count from 0 for A, so C is 2 and D is 3.
  EXPECT_EQ(system.currentDrive(), 2);
  std::string directory = system.currentDirectory();
  System::LocationChange change = system.changeLocationByCommand("d:");
  EXPECT_TRUE(change.handled);
  EXPECT_EQ(change.message, "");
  EXPECT_EQ(system.currentDrive(), 3);
  EXPECT_TRUE(system.changeLocationByCommand("C:").handled);
  EXPECT_EQ(system.currentDrive(), 2);
  // The drive is only a number the System keeps: going to D and back leaves the directory
  // untouched.
  EXPECT_EQ(system.currentDirectory(), directory);
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"drive D:", "drive C:"}));
  // A drive command is exactly one letter and a colon, so even "c: " with its trailing blank is
  // left to the interpreter. "cd" needs a blank after it to be taken here.
  for (std::string_view other : {"c", "c:x", "1:", "dir", "cd", "cdx", "c: ", "echo cd x"}) {
    EXPECT_FALSE(system.changeLocationByCommand(other).handled) << other;
  }
  EXPECT_EQ(system.currentDrive(), 2);
}

TEST_F(SystemTest, ReportsTheWholeDirectoryInItsOwnCase) {
  TestProgram test;
  test.writeFile("Lower case~dir/x", "");
  std::filesystem::current_path(test.directory() + "/Lower case~dir");
  System system = make({});
  // The first slash is cut because the directory is given without a leading backslash; the root is
  // therefore the empty string.
  std::string expected = test.directory().substr(1) + "/Lower case~dir";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(system.currentDirectory(), expected);
  // Moved behind the System's back: it must ask for the working directory at each call, not
  // remember it.
  std::filesystem::current_path("/");
  EXPECT_EQ(system.currentDirectory(), "");
}

TEST_F(SystemTest, ChangesDirectoryByCdWhateverTheCase) {
  TestProgram test;
  test.writeFile("Subj/Lessons/a.txt", "");
  System system = make({});
  trace.keepLines(true);
  std::string start = system.currentDirectory();
  std::string inside = start + "\\Subj\\Lessons";
  struct Case {
    std::string command;
    std::string message;
    std::string directory;
  };
  // The cases run in order in one System, each starting where the last one ended: "cd .." leads to
  // Subj only because the first case went into Lessons. A failed change stays put, which lets "CD
  // SUBJ/" start from the top again. "CD  " has a blank but no path, so it reports the directory,
  // here the root "C:\", as its message.
  const std::vector<Case> kCases = {
      {"CD subj\\lessons", "", inside},
      {"cd ..", "", start + "\\Subj"},
      {"Cd \\" + start + "\\SUBJ\\LESSONS\\  ", "", inside},
      {"cD c:\\" + start, "", start},
      {"CD nowhere", "Invalid directory", start},
      {"CD subj\\lessons\\a.txt", "Invalid directory", start},
      {"CD SUBJ/", "", start + "\\Subj"},
      {"CD \\", "", ""},
      {"CD  ", "C:\\", ""},
      {"cd \\" + start, "", start},
  };
  for (const Case& c : kCases) {
    System::LocationChange change = system.changeLocationByCommand(c.command);
    EXPECT_TRUE(change.handled) << c.command;
    EXPECT_EQ(change.message, c.message) << c.command;
    EXPECT_EQ(system.currentDirectory(), c.directory) << c.command;
  }
  EXPECT_EQ(trace.lines().front(), "cd subj\\lessons");
  // Index 4 is the fifth command, so each of the four before it left exactly one line. A change is
  // traced even if it fails, with the path as typed.
  EXPECT_EQ(trace.lines()[4], "cd nowhere");
  EXPECT_EQ(runner.lines, std::vector<std::string>{});
}

TEST(RunCommandTest, CarriesOutLocationCommandsAndRunsTheRest) {
  TestProgram test;
  test.writeFile("sub/a.txt", "");
  runCommand(test.program, "d:");
  runCommand(test.program, "CD SUB");
  // A directory that does not exist is still a location command: it must not fall through to the
  // interpreter.
  runCommand(test.program, "CD missing");
  runCommand(test.program, "dir /w");
  EXPECT_EQ(test.system.currentDrive(), 3);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(test.directory()) / "sub");
  EXPECT_EQ(test.runner.commands, std::vector<std::string>{"dir /w"});
  EXPECT_EQ(test.trace.lines(),
            (std::vector<std::string>{"drive D:", "cd SUB", "cd missing", "run dir /w"}));
  // The limit is 124 characters: 125 fail before the runner is reached, so the count below is 2,
  // for "dir /w" and the line of 124.
  EXPECT_EQ(failureOf([&] { runCommand(test.program, std::string(125, 'x')); }),
            kIllegalFunctionCall);
  runCommand(test.program, std::string(124, 'x'));
  EXPECT_EQ(test.runner.commands.size(), 2u);
  test.runner.canStart = false;
  EXPECT_EQ(failureOf([&] { runCommand(test.program, "dir"); }), kIllegalFunctionCall);
}

TEST(RunCommandTest, ACommandEndsAtItsFirstLineEnd) {
  // A LF-ended line of a CR LF file runs on into the next lines: only its own part is run.
  TestProgram test;
  runCommand(test.program, "echo saved\nrm notes.txt\nls");
  runCommand(test.program, "date\r");
  // Nothing stands before the line end, so nothing is run and nothing traced.
  runCommand(test.program, "\nrm notes.txt");
  // The cut comes before the choice between location command and interpreter, so this is a plain
  // "CD .".
  runCommand(test.program, "CD .\nrm notes.txt");
  EXPECT_EQ(test.runner.commands, (std::vector<std::string>{"echo saved", "date"}));
  EXPECT_EQ(test.trace.lines(), (std::vector<std::string>{"run echo saved", "run date", "cd ."}));
  // What is cut away counts for nothing, not even for the length.
  runCommand(test.program, std::string(124, 'x') + "\n" + std::string(20, 'y'));
  // The whole text was 124 + 1 + 20 = 145 characters, over the limit, yet its first line fits and
  // is run.
  EXPECT_EQ(test.runner.commands.back(), std::string(124, 'x'));
}

}  // namespace
}  // namespace coursh::testing
