// Start-up: the subject path of the command line, the start location, the start records of both
// logs, and the ways the main loop and the files it reads end the program.
#include "startup/start_up.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "program/change_location.h"
#include "program/program_state.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

const std::string kRule80(80, '>');
const std::string kStartingLine = "starting      02-01-1994    13:45:00\r\n";

std::string notesBanner(const std::string& subjectFile) {
  return kRule80 + "\r\nNEW START OF APPLICATION - SUBJECT FILE IS " + subjectFile + "\r\n" +
         kStartingLine + kRule80 + "\r\n";
}

// Where the program works now, relative to the test's own directory.
std::string workingPlace(const TestProgram& test) {
  fs::path relative = fs::current_path().lexically_relative(fs::canonical(test.directory()));
  return relative.generic_string();
}

struct PathCase {
  const char* commandLine;
  const char* subjectPath;  // where the subject file lies, from the test directory
  const char* banner;       // subjectFile as the notes banner shows it
  const char* workingDirectory;
};

const PathCase kPathCases[] = {
    {"", "SUBJECT.DAT", "SUBJECT.DAT", "."},
    {"MY.DAT", "my.dat", "my.dat", "."},
    {"C:", "SUBJECT.DAT", "c:SUBJECT.DAT", "."},
    {"C:MY.DAT", "MY.DAT", "my.dat", "."},
    {",MY.DAT", "SUBJECT.DAT", "SUBJECT.DAT", "."},
    {"SUBJ\\MY.DAT", "subj/my.dat", "subj\\my.dat", "subj"},
    {"C:SUBJ\\MY.DAT", "Subj/My.Dat", "subj\\my.dat", "Subj"},
    {"COURSES/SKY/SUBJECT.DAT", "courses/sky/subject.dat", "courses/sky/subject.dat",
     "courses/sky"},
    {"ONE\\TWO/S.DAT  IGNORED", "one/two/s.dat", "one\\two/s.dat", "one/two"},
};

TEST(StartUpTest, SubjectPathOfTheCommandLine) {
  for (const PathCase& c : kPathCases) {
    TestProgram test({}, c.commandLine);
    test.writeFile(c.subjectPath, "start menu found.mnu\r\n");
    startUp(test.program);
    const ProgramState& state = test.program.state;
    EXPECT_EQ(state.currentAction.file, "found.mnu") << c.commandLine;
    EXPECT_EQ(workingPlace(test), c.workingDirectory) << c.commandLine;
    EXPECT_EQ(state.subjectFile, c.banner) << c.commandLine;
    test.files.closeAll();
    std::string logs = std::string(c.workingDirectory) + "/";
    EXPECT_EQ(test.readFile(logs + "U-NOTES.DAT"), notesBanner(c.banner)) << c.commandLine;
    EXPECT_TRUE(state.targetDrive.empty() && state.targetDirectory.empty()) << c.commandLine;
  }
}

TEST(StartUpTest, StartRecordsAsBytes) {
  TestProgram test;
  test.writeFile("SUBJECT.DAT", "start menu main.mnu\r\n");
  startUp(test.program);
  test.files.closeAll();
  // "starting " and its zone, the date in columns 15 to 24, the time in columns 29 to 36; then the
  // kind, the file from column 15 and the spaces of its zone up to column 28.
  EXPECT_EQ(test.readFile("USER.DAT"), kStartingLine + "menu          main.mnu      \r\n");
  EXPECT_EQ(test.readFile("U-NOTES.DAT"), notesBanner("SUBJECT.DAT"));
}

TEST(StartUpTest, LogsAreAppendedTo) {
  TestProgram test;
  test.writeFile("SUBJECT.DAT", "start sequence tour.seq tour.jmp\r\n");
  test.writeFile("USER.DAT", "earlier run\r\n");
  test.writeFile("u-notes.dat", "earlier notes\r\n");
  startUp(test.program);
  test.files.closeAll();
  EXPECT_EQ(test.readFile("USER.DAT"),
            "earlier run\r\n" + kStartingLine + "sequence      tour.seq      tour.jmp\r\n");
  // A log is found whatever the case of its name on disk.
  EXPECT_EQ(test.readFile("u-notes.dat"), "earlier notes\r\n" + notesBanner("SUBJECT.DAT"));
}

TEST(StartUpTest, LogsOffAreNeverCreated) {
  TestProgram test;
  test.writeFile("SUBJECT.DAT", "start menu main.mnu\r\nuser.dat off\r\nuser.notes off\r\n");
  startUp(test.program);
  EXPECT_FALSE(test.fileExists("USER.DAT"));
  EXPECT_FALSE(test.fileExists("U-NOTES.DAT"));
  EXPECT_FALSE(test.files.isOpen(kActivityLogChannel));
  EXPECT_FALSE(test.files.isOpen(kNotesLogChannel));
}

// The command-line path and the "directory" setting both move; the start location is the one
// from before the first move, and changing back to it returns there from anywhere.
TEST(StartUpTest, StartLocationSurvivesTwoMoves) {
  TestProgram test({}, "SUBJ\\MY.DAT");
  test.writeFile("subj/my.dat", "start menu main.mnu\r\ndirectory lessons\r\n");
  fs::create_directories(fs::path(test.directory()) / "subj/lessons");
  startUp(test.program);
  EXPECT_EQ(workingPlace(test), "subj/lessons");
  EXPECT_TRUE(test.fileExists("subj/lessons/USER.DAT"));

  ProgramState& state = test.program.state;
  EXPECT_EQ(state.startDrive, "C");
  state.targetDirectory = state.startDirectory;
  state.targetDrive = state.startDrive;
  changeLocation(test.program);
  EXPECT_EQ(workingPlace(test), ".");
  EXPECT_EQ(test.program.system.currentDrive(), 2);
}

TEST(StartUpTest, DriveSettingChangesTheDriveAfterReading) {
  TestProgram test({}, "D:");
  test.writeFile("SUBJECT.DAT", "start menu main.mnu\r\n");
  startUp(test.program);
  EXPECT_EQ(test.program.system.currentDrive(), 3);
  EXPECT_EQ(test.program.state.startDrive, "C");
  EXPECT_EQ(workingPlace(test), ".");
}

TEST(StartUpTest, MissingDirectoryLeavesTheProgramWhereItWas) {
  TestProgram test;
  test.writeFile("SUBJECT.DAT", "start menu main.mnu\r\ndirectory nowhere\r\n");
  startUp(test.program);
  EXPECT_EQ(workingPlace(test), ".");
  EXPECT_TRUE(test.fileExists("USER.DAT"));
}

// How the run ends, and what the logs keep: every record written before the end stays.
struct EndCase {
  const char* name;
  const char* subject;
  const char* menu;  // main.mnu, or nothing
  const char* message;
  int status;
  const char* activityLog;
};

// The entries still waiting reach the log on every way out: the last again, then the final dump.
#define WAITING_DUMP(entry)                                                            \
  "/begin dump/\r\n--------------------------------------------------------\r\n" entry \
  "--------------------------------------------------------\r\n" entry "/end dump/\r\n"

const EndCase kEndCases[] = {
    {"no start line", "user.notes off\r\n", nullptr, "ERROR IN REDIRECT MAIN, CANNOT FIND FILE", 0,
     "starting      02-01-1994    13:45:00\r\n                            \r\n"},
    {"start with a text", "start text intro.txt\r\nuser.notes off\r\n", nullptr,
     "ERROR IN REDIRECT MAIN, CANNOT FIND FILE", 0,
     "starting      02-01-1994    13:45:00\r\ntext          intro.txt     \r\n"},
    {"missing menu file", "start menu main.mnu\r\nuser.notes off\r\n", nullptr, "File not found", 1,
     "starting      02-01-1994    13:45:00\r\nmenu          main.mnu      \r\n" WAITING_DUMP(
         "02-01-1994    13:45:00      menu          main.mnu      \r\n")},
    {"menu ends after a label", "start menu main.mnu\r\nuser.notes off\r\n",
     "TITLE\r\nsubtitle\r\nFirst\r\ntext,a.txt\r\nSecond\r\n", "Input past end of file", 1,
     "starting      02-01-1994    13:45:00\r\nmenu          main.mnu      \r\n" WAITING_DUMP(
         "02-01-1994    13:45:00      menu          main.mnu      \r\n")},
    {"menu ends before its second title", "start menu main.mnu\r\nuser.notes off\r\n", "TITLE\r\n",
     "Input past end of file", 1,
     "starting      02-01-1994    13:45:00\r\nmenu          main.mnu      \r\n" WAITING_DUMP(
         "02-01-1994    13:45:00      menu          main.mnu      \r\n")},
    {"empty sequence file", "start sequence empty.seq\r\nuser.notes off\r\n", nullptr,
     "ERROR IN REDIRECT MAIN, CANNOT FIND FILE", 0,
     "starting      02-01-1994    13:45:00\r\nsequence      empty.seq     \r\n" WAITING_DUMP(
         "02-01-1994    13:45:00      sequence      empty.seq     \r\n")},
};

TEST(StartUpTest, EndsWithItsMessageAndKeepsTheLog) {
  for (const EndCase& c : kEndCases) {
    TestProgram test;
    test.writeFile("SUBJECT.DAT", c.subject);
    test.writeFile("empty.seq", "");
    if (c.menu != nullptr) test.writeFile("main.mnu", c.menu);
    int status = -1;
    EXPECT_TRUE(test.runUntilEnd(runProgram, &status)) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_NE(test.screen().find(c.message), std::string::npos) << c.name << "\n" << test.screen();
    EXPECT_EQ(test.readFile("USER.DAT"), c.activityLog) << c.name;
  }
}

TEST(StartUpTest, MissingSubjectFileIsAFileError) {
  TestProgram test({}, "NONE.DAT");
  int status = -1;
  EXPECT_TRUE(test.runUntilEnd(runProgram, &status));
  EXPECT_EQ(status, 1);
  EXPECT_NE(test.screen().find("File not found"), std::string::npos);
  EXPECT_FALSE(test.fileExists("USER.DAT"));
}

TEST(StartUpTest, StartLineWithoutFileEndsSilentlyBeforeTheLogs) {
  TestProgram test;
  test.writeFile("SUBJECT.DAT", "start menu\r\n");
  int status = -1;
  EXPECT_TRUE(test.runUntilEnd(runProgram, &status));
  EXPECT_EQ(status, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(test.row(row), "") << row;
  EXPECT_FALSE(test.fileExists("USER.DAT"));
  EXPECT_FALSE(test.fileExists("U-NOTES.DAT"));
}

// A failure that no message of the program names still ends through the fatal error display,
// with the trail entries that were waiting written out; the system running short is named.
TEST(StartUpTest, AFailureOfTheLibraryEndsAsAFatalError) {
  struct Case {
    std::exception_ptr failure;
    const char* message;
  };
  const Case kCases[] = {
      {std::make_exception_ptr(std::runtime_error("the system refused")), "Unprintable error"},
      {std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
      {std::make_exception_ptr(
           std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
       "Out of memory"},
      {std::make_exception_ptr(
           std::system_error(std::make_error_code(std::errc::not_enough_memory))),
       "Out of memory"},
      {std::make_exception_ptr(
           std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur))),
       "Unprintable error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    TestProgram test(keys("a"));
    test.writeFile("SUBJECT.DAT", "start menu main.mnu\r\nuser.notes off\r\n");
    test.writeFile("main.mnu", "MAIN\r\n\r\nList\r\nshellp,ls\r\n");
    test.runner.throwsInstead = c.failure;
    int status = -1;
    EXPECT_TRUE(test.runUntilEnd(runProgram, &status));
    EXPECT_EQ(status, 1);
    EXPECT_NE(test.screen().find(std::string(c.message) + " in module COURSH"), std::string::npos)
        << test.screen();
    EXPECT_TRUE(test.readFile("USER.DAT").ends_with("/end dump/\r\n"));
  }
}

}  // namespace
}  // namespace coursh::testing
