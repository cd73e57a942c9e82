// Files no author meant to write, in a real run: random bytes as each kind of file, lines of
// 40,000 bytes, and a course whose path holds blanks. The program ends normally or with one of
// its own messages, never by a signal or a sanitizer, and the logs keep their start records.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "faults/course_files.h"
#include "support/coursh_process.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongLine = 40000;

// Random bytes with a line end now and then, so that the readers see many short lines as well
// as long ones. The seed is fixed: every run reads the same bytes.
std::string randomBytes(std::uint32_t seed, std::size_t size) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes;
  while (bytes.size() < size) {
    bytes += static_cast<char>(byte(generator));
    if (byte(generator) < 8) bytes += "\r\n";
  }
  return bytes;
}

// The run ended by itself, at the end of its keys or with its fatal error display.
void expectOwnEnd(const ProcessResult& result) {
  EXPECT_EQ(result.signal, 0);
  EXPECT_TRUE(result.status == 0 || result.status == 1) << result.status;
  if (result.status == 1) {
    EXPECT_EQ(result.err.rfind("coursh: ", 0), 0U) << result.err;
  } else {
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("runtime error"), std::string::npos) << result.err;
}

// Commands that a random line might name run nothing.
std::string run(const std::string& options) {
  return "COMSPEC=/bin/true exec \"$COURSH\" " + options;
}

const std::string kRandomMenu =
    "MAIN MENU\r\n\r\n"
    "A text\r\ntext,random.txt,random.jmp\r\n"
    "A question\r\nqamc,random.qam,random.jmp\r\n"
    "Music\r\nmusic,random.mus\r\n"
    "A menu\r\nmenu,random.mnu\r\n"
    "A sequence\r\nsequence,random.seq\r\n";

struct RandomCase {
  const char* file;
  const char* keys;
};

TEST(HostileContentTest, RandomBytesInEveryKindOfFileEndTheRunCleanly) {
  const RandomCase kCases[] = {
      {"random.txt", "a,PgDn,PgDn,PgUp,Right,a,Esc,End,Home,Esc"},
      {"random.jmp", "a,Right,a,b,Esc,Esc"},
      {"random.qam", "b,a,Enter,b,Esc"},
      {"random.mus", "c"},
      {"random.mnu", "d,a,b,c,Esc"},
      {"random.seq", "e"},
  };
  std::uint32_t seed = 1994;
  for (const RandomCase& c : kCases) {
    SCOPED_TRACE(c.file);
    CourseDirectory course;
    course.write("subject.dat", "start menu main.mnu\r\n");
    course.write("main.mnu", kRandomMenu);
    course.write("random.txt", "A text that leads on\r\n");
    course.write(c.file, randomBytes(seed++, 8192));
    ProcessResult result = course.run(run(headlessOptions(c.keys) + " subject.dat"));
    expectOwnEnd(result);
    EXPECT_TRUE(course.read("USER.DAT").starts_with(kActivityStart));
    EXPECT_TRUE(course.read("U-NOTES.DAT").starts_with(kNotesBanner));
  }
}

TEST(HostileContentTest, ARandomSubjectFileEndsTheRunCleanly) {
  CourseDirectory course;
  course.write("subject.dat", randomBytes(7, 8192));
  expectOwnEnd(course.run(run(headlessOptions("a,Esc") + " subject.dat")));
}

// Lines longer than the longest line a file may hold are read on in pieces.
TEST(HostileContentTest, LinesOf40000BytesAreReadInPieces) {
  CourseDirectory course;
  const std::string longLine(kLongLine, 'L');
  course.write("subject.dat", "# " + longLine + "\r\nstart menu main.mnu\r\n");
  course.write("main.mnu", longLine + "\r\n\r\n" + longLine + "\r\ntext,long.txt\r\n");
  course.write("long.txt", longLine + "\r\n" + longLine + "\r\n" + longLine + "\r\n");
  course.write("USER.DAT", longLine + "\r\n");
  ProcessResult result = course.run(run(headlessOptions("a,PgDn,PgDn,Esc,c") + " subject.dat"));
  expectOwnEnd(result);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(course.read("USER.DAT").starts_with(longLine + "\r\n" + kActivityStart));
}

// The action line is read in two pieces: the second is the label of an empty entry.
TEST(HostileContentTest, AFileNameOf40000BytesIsABadFileName) {
  CourseDirectory course;
  course.write("subject.dat", "start menu main.mnu\r\n");
  course.write("main.mnu",
               "MAIN\r\n\r\nA long name\r\nmenu," + std::string(kLongLine, 'n') + "\r\nx\r\n");
  ProcessResult result = course.run(run(headlessOptions("a") + " subject.dat"));
  expectOwnEnd(result);
  EXPECT_TRUE(isFailureLine(result.err, "nnnn: Bad file name")) << result.err.substr(0, 80);
  // The trail entries waiting (the main menu, the long name) reach the log in the final dump.
  const std::string log = course.read("USER.DAT");
  EXPECT_TRUE(log.starts_with(kActivityStart + "/begin dump/\r\n")) << log.substr(0, 200);
  EXPECT_TRUE(log.ends_with("/end dump/\r\n"));
}

// A course in "my courses/night sky", started from inside it and named from above it.
TEST(HostileContentTest, ACourseWhosePathHoldsBlanksRuns) {
  CourseDirectory course("my courses/night sky");
  writeTwoMenuCourse(course);
  ProcessResult inside = course.run(run(headlessOptions("a,a")));
  expectOwnEnd(inside);
  EXPECT_EQ(inside.status, 0);
  EXPECT_NE(inside.out.find("MAIN MENU"), std::string::npos) << inside.out;

  ProcessResult above =
      course.run(run(headlessOptions("a") + " 'my courses/night sky/subject.dat'"), course.root());
  expectOwnEnd(above);
  EXPECT_EQ(above.status, 0);
  EXPECT_NE(above.out.find("SECOND MENU"), std::string::npos) << above.out;
  const std::string log = course.read("USER.DAT");
  EXPECT_EQ(log.find(kActivityStart), 0u);
  EXPECT_NE(log.find(kActivityStart, 1), std::string::npos) << "both runs logged in the course";
}

}  // namespace
}  // namespace coursh::testing
