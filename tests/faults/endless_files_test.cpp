// Content files without an end: a link to /dev/zero, a FIFO and a 2 GB sparse file. A run ends
// by itself with its message or the text shown, and each reader takes from a file no more than
// its own limit of lines can use, however many zeros the file holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "faults/course_files.h"
#include "navigation/menu_screen.h"
#include "navigation/sequence_runner.h"
#include "support/coursh_process.h"
#include "support/screen_support.h"
#include "support/test_program.h"
#include "viewers/jump_words.h"
#include "viewers/music_player.h"
#include "viewers/question.h"
#include "viewers/text_reader.h"

namespace coursh::testing {
namespace {

constexpr off_t kSparseSize = off_t{2} << 30;
// The longest line or item that one read takes from a file.
constexpr long long kLongestRead = 32767;

void makeSparseFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::ftruncate(fd, kSparseSize), 0);
  ::close(fd);
}

struct EndlessCase {
  const char* name;
  // Makes text.txt in the course directory.
  std::function<void(const std::string&)> make;
  // On the screen at the end: the message, or the last line of the text.
  const char* shown;
  int status;
};

// A run that hangs is killed by the watchdog, and then fails on its signal.
TEST(EndlessFilesTest, ATextWithoutAnEndEndsTheRunByItself) {
  const EndlessCase kCases[] = {
      {"a link to /dev/zero",
       [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
       "Path/File access error", 1},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       "Path/File access error", 1},
      {"a 2 GB sparse file", makeSparseFile, "bottom of file - press 'ESC' to exit text reader", 0},
  };
  for (const EndlessCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CourseDirectory course;
    course.write("subject.dat", "start menu main.mnu\r\n");
    course.write("main.mnu", "MAIN MENU\r\n\r\nA text\r\ntext,text.txt\r\n");
    c.make(course.path() + "/text.txt");
    ProcessResult result =
        course.run("exec timeout -s KILL 30 \"$COURSH\" " + headlessOptions("a,End"));
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
    EXPECT_EQ(course.read("USER.DAT").rfind(kActivityStart, 0), 0u);
  }
}

// The bytes this process has read so far, or -1 where the system keeps no count.
long long bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string field;
  long long value = -1;
  while (io >> field >> value) {
    if (field == "rchar:") return value;
  }
  return -1;
}

struct ReaderCase {
  const char* reader;
  const char* keys;
  // The lines the reader reads at most, each of which may take the longest read.
  int lines;
  void (*run)(Program&);
  void (*name)(ProgramState&);
};

TEST(EndlessFilesTest, EachReaderTakesNoMoreThanItsLimitOfLines) {
  if (bytesReadSoFar() < 0) GTEST_SKIP() << "no /proc/self/io to count the bytes read";
  const ReaderCase kCases[] = {
      // 217 lines and the 218th, which stands for the empty line.
      {"text", "Esc", 218, [](Program& program) { runTextReader(program, "zeros.dat", ""); },
       [](ProgramState&) {}},
      // 16 blocks of 22 lines, none of them "/answer".
      {"question", "a,Esc", 16 * 22,
       [](Program& program) { runQuestion(program, "zeros.dat", ""); }, [](ProgramState&) {}},
      // 16 pairs of a label and an action line.
      {"jump words", "Esc", 16 * 2, [](Program& program) { runJumpWords(program, "zeros.dat"); },
       [](ProgramState&) {}},
      // The two titles and 16 entries.
      {"menu", "", 2 + 16 * 2, [](Program& program) { runMenuScreen(program, "zeros.dat", ""); },
       [](ProgramState&) {}},
      {"sequence", "", 64, [](Program& program) { runSequence(program, "zeros.dat", ""); },
       [](ProgramState&) {}},
      {"music", "", 255, [](Program& program) { playMusicFile(program, "zeros.dat"); },
       [](ProgramState&) {}},
  };
  for (const ReaderCase& c : kCases) {
    SCOPED_TRACE(c.reader);
    TestProgram test(keys(c.keys));
    openLogs(test);
    makeSparseFile(test.directory() + "/zeros.dat");
    c.name(test.program.state);
    const long long before = bytesReadSoFar();
    test.runUntilEnd(c.run);
    const long long read = bytesReadSoFar() - before;
    EXPECT_FALSE(test.files.isOpen(kContentChannel));
    EXPECT_LE(read, (c.lines + 1) * kLongestRead);
    // Every line was read whole: the zeros count toward its length.
    EXPECT_GE(read, c.lines * kLongestRead);
  }
}

}  // namespace
}  // namespace coursh::testing
