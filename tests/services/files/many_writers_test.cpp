// Many learners at once: several processes append records and groups of records to one log through
// TextFiles at the same moment. Every line in the log must come whole from one process, every
// group without a foreign line inside, and none may be lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "services/base/program_end.h"
#include "services/files/text_files.h"

namespace coursh {
namespace {

namespace fs = std::filesystem;

constexpr int kWriters = 8;
constexpr int kRecordsEach = 1000;
constexpr int kRounds = 10;

// Record `r` of writer `w` is a group of 1 to 4 lines, as items with the separators the logs use;
// the filler varies the length of each line.
struct Record {
  std::string writer;
  std::string number;
  std::string filler;
};

int linesOf(int number) { return number % 4 + 1; }

Record recordOf(int writer, int number, int line) {
  return {"writer " + std::to_string(writer),
          "record " + std::to_string(number) + "." + std::to_string(line),
          std::string(static_cast<std::size_t>((number * 37 + line * 11) % 150),
                      static_cast<char>('a' + writer))};
}

// The line the record gives, zones and all: 14-column zones after the first two items.
std::string lineOf(const Record& record) {
  auto zoned = [](const std::string& item) {
    return item + std::string(14 - item.size() % 14, ' ');
  };
  return zoned(record.writer) + zoned(record.number) + record.filler;
}

// In the child: waits for the start, writes every record, and exits without running any of the
// parent's exit handlers. Exit status 0 when every write went through.
[[noreturn]] void writeRecords(const std::string& log, int writer, int startPipe) {
  char start = 0;
  while (::read(startPipe, &start, 1) < 0 && errno == EINTR) {
  }
  int status = 0;
  try {
    TextFiles files;
    files.openForAppending(log, 2);
    for (int r = 0; r < kRecordsEach; ++r) {
      files.beginRecordGroup(2);
      for (int line = 0; line < linesOf(r); ++line) {
        Record record = recordOf(writer, r, line);
        files.writeItem(2, record.writer, Separator::Zone);
        files.writeItem(2, record.number, Separator::Zone);
        files.writeItem(2, record.filler, Separator::None);
        files.writeItem(2, "", Separator::LineEnd);
      }
      files.endRecordGroup(2);
    }
    files.closeAll();
  } catch (const FatalError&) {
    status = 1;
  }
  ::_exit(status);
}

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One round: the writers start together on a fresh log; then each line of the log is checked.
void runRound(const std::string& log) {
  int startPipe[2];
  ASSERT_EQ(::pipe(startPipe), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(startPipe[1]);
      writeRecords(log, w, startPipe[0]);
    }
    children.push_back(child);
  }
  ::close(startPipe[0]);
  // Closing the pipe lets every writer go at once.
  ::close(startPipe[1]);
  for (pid_t child : children) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::string bytes = bytesOf(log);
  std::map<int, int> nextRecord;
  std::size_t lines = 0;
  std::size_t at = 0;
  // The writer whose group is under way, and its next line; -1 between groups.
  int inGroup = -1;
  int nextLine = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "the log ends in the middle of a line";
    std::string line = bytes.substr(at, end - at);
    at = end + 2;
    ++lines;
    // The writer's number says which record must come next from it.
    int writer = line.size() > 7 ? line[7] - '0' : -1;
    ASSERT_TRUE(writer >= 0 && writer < kWriters) << "line " << lines << ": " << line;
    ASSERT_TRUE(inGroup < 0 || writer == inGroup) << "line " << lines << " inside a group";
    int& next = nextRecord[writer];
    ASSERT_EQ(line, lineOf(recordOf(writer, next, nextLine))) << "line " << lines;
    inGroup = writer;
    if (++nextLine < linesOf(next)) continue;
    inGroup = -1;
    nextLine = 0;
    ++next;
  }
  std::size_t linesEach = 0;
  for (int r = 0; r < kRecordsEach; ++r) linesEach += static_cast<std::size_t>(linesOf(r));
  EXPECT_EQ(lines, kWriters * linesEach);
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(nextRecord[w], kRecordsEach) << "writer " << w;
}

TEST(ManyWritersTest, EveryLineAndGroupOfASharedLogComesWholeFromOneWriterAndNoneIsLost) {
  std::string directory = (fs::temp_directory_path() / "coursh-writers-XXXXXX").string();
  ASSERT_NE(::mkdtemp(directory.data()), nullptr);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    const std::string log = directory + "/USER.DAT";
    fs::remove(log);
    runRound(log);
    if (::testing::Test::HasFailure()) break;
  }
  fs::remove_all(directory);
}

}  // namespace
}  // namespace coursh
