// The file faults of a real run: each ends the program with its message on the screen and on
// standard error, exit status 1, and every record written before it still in the logs.
#include <gtest/gtest.h>

#include <filesystem>

#include "faults/course_files.h"
#include "support/coursh_process.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

void expectFatal(const ProcessResult& result, const std::string& message) {
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_TRUE(isFailureLine(result.err, message)) << result.err;
  EXPECT_NE(result.out.find(fatalLine(message)), std::string::npos) << result.out;
}

// 81 menus opened: two dumps of 32 trail entries, about 7,500 bytes, where the file size limit
// leaves room for 4,096.
TEST(FileFaultsTest, AFullDiskEndsWithDiskFullAndKeepsWhatWasWritten) {
  CourseDirectory course;
  writeTwoMenuCourse(course);
  ProcessResult result = course.run("trap '' XFSZ; ulimit -f 4; exec \"$COURSH\" " +
                                    headlessOptions("a*80") + " subject.dat");
  expectFatal(result, "Disk full");
  std::string log = course.read("USER.DAT");
  EXPECT_LE(log.size(), 4096u);
  EXPECT_TRUE(log.starts_with(kActivityStart + "/begin dump/\r\n")) << log.substr(0, 200);
  // The first dump went out whole; the second, which met the limit, left nothing of itself.
  EXPECT_TRUE(log.ends_with("/end dump/\r\n")) << log.substr(log.size() - 200);
  EXPECT_EQ(log.find("/end dump/\r\n"), log.size() - 12);
  EXPECT_EQ(course.read("U-NOTES.DAT"), kNotesBanner);
}

// A read-only log in the course's directory sends the logs to the learner's state directory; when
// that cannot be made either, the run ends with the message, and the old log stays as it was. Root
// may write to any file: the run then drops to the unprivileged user nobody.
TEST(FileFaultsTest, AReadOnlyActivityLogWithNoStateDirectoryEndsWithAnAccessError) {
  CourseDirectory course;
  const std::string coursh = course.unprivilegedCoursh();
  if (coursh.empty()) GTEST_SKIP() << whyRootCannotBecome();
  writeTwoMenuCourse(course);
  const std::string oldRecords = kActivityStart + "/begin dump/\r\n";
  course.write("USER.DAT", oldRecords);
  fs::permissions(course.path() + "/USER.DAT", fs::perms(0444));
  fs::create_directory(course.root() + "/state");
  fs::permissions(course.root() + "/state", fs::perms(0555));
  ProcessResult result =
      course.run("exec " + coursh + " " + headlessOptions("a*3") + " subject.dat");
  expectFatal(result, "Path/File access error");
  EXPECT_EQ(course.read("USER.DAT"), oldRecords);
  EXPECT_FALSE(fs::exists(course.path() + "/U-NOTES.DAT"));
  EXPECT_TRUE(fs::is_empty(course.root() + "/state"));
}

struct DirectoryCase {
  const char* name;
  // What the logs hold afterwards (nothing for a log that is the directory).
  std::string activityLog;
  std::string notesLog;
};

TEST(FileFaultsTest, ADirectoryWhereAFileIsWantedEndsWithAnAccessError) {
  const DirectoryCase kCases[] = {
      {"USER.DAT", "", ""},
      {"U-NOTES.DAT", kActivityStart, ""},
      {"main.mnu", kActivityStart + kMainMenuWaiting, kNotesBanner},
  };
  for (const DirectoryCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CourseDirectory course;
    writeTwoMenuCourse(course);
    fs::remove(course.path() + "/" + c.name);
    fs::create_directory(course.path() + "/" + c.name);
    ProcessResult result = course.run("exec \"$COURSH\" " + headlessOptions("a") + " subject.dat");
    expectFatal(result, "Path/File access error");
    if (std::string(c.name) != "USER.DAT") {
      EXPECT_EQ(course.read("USER.DAT"), c.activityLog);
    }
    if (std::string(c.name) != "U-NOTES.DAT") {
      EXPECT_EQ(course.read("U-NOTES.DAT"), c.notesLog);
    }
  }
}

// Ctrl-Z types byte 26, the end mark of text files: written to the notes log, it would make the
// next run write its banner over the comment and everything after it.
TEST(FileFaultsTest, ACtrlZTypedInACommentLeavesTheNotesLogWhole) {
  CourseDirectory course;
  writeTwoMenuCourse(course);
  ProcessResult first =
      course.run("exec \"$COURSH\" " + headlessOptions("F8,text:one,Ctrl-Z,text:two,Enter*11"));
  ASSERT_EQ(first.status, 0) << first.err;
  ProcessResult second = course.run("exec \"$COURSH\" " + headlessOptions(""));
  ASSERT_EQ(second.status, 0) << second.err;
  const std::string notes = course.read("U-NOTES.DAT");
  EXPECT_EQ(notes.find('\x1a'), std::string::npos);
  std::string comment = "onetwo\r\n";
  for (int line = 2; line <= 11; ++line) comment += "\r\n";
  comment += std::string(80, '<') + "\r\n" + std::string(80, '>') + "\r\nNEW START";
  EXPECT_NE(notes.find(comment), std::string::npos) << notes;
}

}  // namespace
}  // namespace coursh::testing
