// Text files on real files: lines and items as read, the exact bytes of written records, the
// end mark, records and groups written out when complete, logs that are no regular file, and
// every failure with its message.
#include "services/files/text_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "course/line_source.h"
#include "services/files/directory_way.h"
#include "services/files/text_reading.h"
#include "support/failure_of.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

class TextFilesTest : public ::testing::Test {
 protected:
  std::vector<std::string> readLines(const std::string& bytes) {
    test.writeFile("in.txt", bytes);
    files.openForReading("in.txt", 1);
    std::vector<std::string> lines;
    while (!files.atEndOfFile(1)) lines.push_back(files.readLine(1));
    files.closeChannel(1);
    return lines;
  }

  std::vector<std::string> readItems(const std::string& bytes) {
    test.writeFile("in.txt", bytes);
    files.openForReading("in.txt", 1);
    std::vector<std::string> items;
    while (!files.atEndOfFile(1)) items.push_back(files.readItem(1));
    files.closeChannel(1);
    return items;
  }

  // The bytes a record series leaves in a fresh file.
  std::string written(const std::function<void()>& writes) {
    files.openForAppending("out.dat", 2);
    writes();
    files.closeChannel(2);
    std::string bytes = test.readFile("out.dat");
    std::remove((test.directory() + "/out.dat").c_str());
    return bytes;
  }

  TestProgram test;
  TextFiles& files = test.files;
};

TEST_F(TextFilesTest, ReadsLinesByTheirLineEnds) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nlast", {"a", "last"}},
      {"a\nb\nc\n", {"a\nb\nc\n"}},
      {"a\n\rb\r\nc", {"a\n\rb", "c"}},
      {"a\n\n\r\rb", {"a\n\n\r", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {std::string("a\0b\r\n", 5), {"ab"}},
      {"one\r\n\x1Amore\r\n", {"one"}},
      {"one\x1A\r\n", {"one"}},
      {"\x1A\r\nnothing", {}},
  };
  for (const Case& c : kCases) EXPECT_EQ(readLines(c.bytes), c.lines) << c.bytes;
}

TEST_F(TextFilesTest, ReadsLongLinesInPiecesOfTheLongestText) {
  std::string longest(32767, 'x');
  EXPECT_EQ(readLines(longest + "\r\nnext\r\n"), (std::vector<std::string>{longest, "next"}));
  std::string rest(7233, 'y');
  EXPECT_EQ(readLines(longest + rest + "\r\n"), (std::vector<std::string>{longest, rest}));
}

// The bytes a read drops count toward the longest text as well, so that a file of nothing but
// zeros, or of blanks, still gives a piece at every 32767 bytes.
TEST_F(TextFilesTest, DroppedBytesCountTowardTheLongestText) {
  const std::string zeros(40000, '\0');
  EXPECT_EQ(readLines(zeros + "\r\nnext"), (std::vector<std::string>{"", "", "next"}));
  EXPECT_EQ(readLines("a" + zeros + "b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(readItems(zeros + ",x"), (std::vector<std::string>{"", "", "x"}));
  EXPECT_EQ(readItems(std::string(40000, '\n') + ",x"), (std::vector<std::string>{"", "", "x"}));
  EXPECT_EQ(readItems(std::string(40000, ' ') + "x"), (std::vector<std::string>{"", "x"}));
  EXPECT_EQ(readItems("\"a\"" + std::string(40000, ' ') + ",x"),
            (std::vector<std::string>{"a", "", "x"}));
  // Cut inside the quotes, the rest is a plain item up to the comma: the closing quote.
  EXPECT_EQ(readItems("\"" + zeros + "\",x"), (std::vector<std::string>{"", "\"", "x"}));
}

// The line rules taken a byte at a time, as they are written: what a line read must give, however
// it takes the plain bytes between the ones with a rule of their own. Each line with the line
// number the next read begins on, every byte taken counted one by one.
std::vector<std::pair<std::string, int>> linesByteByByte(const std::string& bytes) {
  std::vector<std::pair<std::string, int>> lines;
  const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  std::size_t at = 0;
  LineCounter counter;
  auto take = [&] { counter.count(static_cast<unsigned char>(bytes[at++])); };
  auto takeLineFeed = [&] {
    if (at < end && bytes[at] == '\n') take();
  };
  while (at < end) {
    std::string line;
    std::size_t taken = 0;
    bool afterLineFeed = false;
    bool lineEnded = false;
    while (taken < 32767 && at < end) {
      const char byte = bytes[at];
      take();
      ++taken;
      if (byte == '\r' && !afterLineFeed) {
        takeLineFeed();
        lineEnded = true;
        break;
      }
      if (byte == 0) continue;
      afterLineFeed = byte == '\n';
      line += byte;
    }
    // Cut at the longest text, a line end right there belongs to this piece.
    if (!lineEnded && at < end && bytes[at] == '\r' && !afterLineFeed) {
      take();
      takeLineFeed();
    }
    lines.emplace_back(line, counter.lineNumber());
  }
  return lines;
}

// Lines are taken in runs of plain bytes, and a run stops at the end of the read-ahead buffer, at
// the longest text and at every byte with a rule; any mix of them reads as the rules say, on a
// file and from memory.
TEST_F(TextFilesTest, ReadsLinesAsTheByteRulesSayAcrossTheBuffer) {
  std::mt19937 random(2026);
  const std::string alphabet = std::string("abcdefgh\r\n\r\n", 12) + '\0' + '\x1a';
  std::vector<std::string> cases;
  for (int i = 0; i < 300; ++i) {
    std::string bytes(random() % 1600, 'a');
    for (char& c : bytes) {
      if (random() % 8 == 0) c = alphabet[random() % alphabet.size()];
    }
    cases.push_back(bytes);
  }
  const std::string longest(32767, 'x');
  const std::vector<std::string> tails = {"\r\nb",  "\n\rb", "\rb", std::string("\0\r\nb", 4),
                                          "yy\r\n", ""};
  for (const std::string& tail : tails) {
    cases.push_back(longest + tail);
    cases.push_back(longest.substr(1) + tail);
    // A LF as the last byte of the first read-ahead, the long line from the first of the next.
    std::string afterALineFeed(511, 'z');
    afterALineFeed += '\n';
    afterALineFeed += longest;
    afterALineFeed += tail;
    cases.push_back(afterALineFeed);
  }
  for (const std::string& bytes : cases) {
    const auto expected = linesByteByByte(bytes);
    test.writeFile("in.txt", bytes);
    ChannelLines channel(files, "in.txt", 1);
    MemoryLines memory{std::string(bytes)};
    std::vector<std::pair<std::string, int>> onFile;
    std::vector<std::pair<std::string, int>> inMemory;
    while (!channel.atEnd()) {
      std::string line = channel.readLine();
      onFile.emplace_back(line, channel.lineNumber());
    }
    while (!memory.atEnd()) {
      std::string line = memory.readLine();
      inMemory.emplace_back(line, memory.lineNumber());
    }
    ASSERT_EQ(onFile, expected) << ::testing::PrintToString(bytes.substr(0, 80));
    ASSERT_EQ(inMemory, expected) << ::testing::PrintToString(bytes.substr(0, 80));
  }
}

TEST_F(TextFilesTest, ReadsItemsAsAStream) {
  struct Case {
    std::string bytes;
    std::vector<std::string> items;
  };
  const Case kCases[] = {
      {"a,b\r\nc\r\n", {"a", "b", "c"}},
      {"\"x, y\" , z\r\n", {"x, y", "z"}},
      {"  a b  ,c\r\n", {"a b", "c"}},
      {"\t a\t ,b", {"a\t", "b"}},
      {"a\n\rb,c", {"ab", "c"}},
      {std::string("a\0b,c", 5), {"ab", "c"}},
      {std::string("a\n\0\rb,c", 7), {"ab", "c"}},
      {"\"open, to the end\r\n", {"open, to the end\r\n"}},
      {"\"a\"x,b", {"a", "x", "b"}},
      {"\"a\"  \r\nb", {"a", "b"}},
      {"\"\",", {""}},
      {",,x", {"", "", "x"}},
      {"a\r\n\x1A"
       "b",
       {"a"}},
  };
  for (const Case& c : kCases) EXPECT_EQ(readItems(c.bytes), c.items) << c.bytes;
}

TEST_F(TextFilesTest, LeavesTheRestOfALineForTheNextRead) {
  test.writeFile("in.txt", "a,b\r\nc\r\n");
  files.openForReading("in.txt", 1);
  EXPECT_EQ(files.readItem(1), "a");
  EXPECT_EQ(files.readItem(1), "b");
  EXPECT_FALSE(files.atEndOfFile(1));
  EXPECT_EQ(files.readLine(1), "c");
  EXPECT_TRUE(files.atEndOfFile(1));
  EXPECT_EQ(failureOf([&] { files.readItem(1); }), kInputPastEndOfFile);
  EXPECT_EQ(failureOf([&] { files.readLine(1); }), kInputPastEndOfFile);
}

TEST_F(TextFilesTest, PadsItemsToPrintZones) {
  EXPECT_EQ(written([&] {
              files.writeItem(2, "02-01-1994", Separator::Zone);
              files.writeItem(2, "13:45:00", Separator::Zone);
              files.writeItem(2, "", Separator::None);
              files.writeItem(2, "menu", Separator::Zone);
              files.writeItem(2, "main.mnu1", Separator::Zone);
              files.writeItem(2, "", Separator::LineEnd);
            }),
            "02-01-1994    13:45:00      menu          main.mnu1     \r\n");
  EXPECT_EQ(written([&] {
              files.writeItem(2, "", Separator::Zone);
              files.writeItem(2, "fourteen chars", Separator::Zone);
              files.writeItem(2, "x", Separator::LineEnd);
            }),
            std::string(14, ' ') + "fourteen chars" + std::string(14, ' ') + "x\r\n");
  EXPECT_EQ(written([&] { files.writeItem(2, std::string(300, 'i'), Separator::Zone); }),
            std::string(300, 'i') + std::string(12, ' '));
}

TEST_F(TextFilesTest, CountsColumnsSinceTheLastCarriageReturn) {
  // A CR starts the count again, control bytes do not count, and a series may span calls.
  EXPECT_EQ(written([&] {
              files.writeItem(2, "abc\rde", Separator::Zone);
              files.writeItem(2, "\t\x1B", Separator::Zone);
              files.writeItem(2, "x", Separator::None);
              files.writeItem(2, "y", Separator::Zone);
              files.writeItem(2, "\n", Separator::LineEnd);
            }),
            "abc\rde" + std::string(12, ' ') + "\t\x1B" + std::string(14, ' ') + "xy" +
                std::string(12, ' ') + "\n\r\n");
}

// Only end marks the file ends with are taken away: one further in is kept with what follows it,
// and nothing is ever written over. A file that then ends inside a line (a record torn by a kill)
// gets the line end first, so the new record starts a line of its own.
TEST_F(TextFilesTest, AppendsAtTheEndAfterTakingAwayTheEndMarksItEndsWith) {
  struct Case {
    std::string before;
    std::string after;
  };
  std::string farMark = "ab\x1A" + std::string(200, 'c');
  const Case kCases[] = {
      {"", "new\r\n"},
      {"old\r\n", "old\r\nnew\r\n"},
      {"old\r\n\x1A", "old\r\nnew\r\n"},
      {"old\x1A\x1A", "old\r\nnew\r\n"},
      {"\x1A", "new\r\n"},
      {"old" + std::string(300, '\x1A'), "old\r\nnew\r\n"},
      {"abc\x1Axyz", "abc\x1Axyz\r\nnew\r\n"},
      {farMark, farMark + "\r\nnew\r\n"},
      {"old\r\nhalf a rec", "old\r\nhalf a rec\r\nnew\r\n"},
      {"old\r\nhalf\r", "old\r\nhalf\r\nnew\r\n"},
      {"unix line\n", "unix line\nnew\r\n"},
  };
  for (const Case& c : kCases) {
    test.writeFile("log.dat", c.before);
    files.openForAppending("LOG.DAT", 2);
    files.writeItem(2, "new", Separator::LineEnd);
    files.closeChannel(2);
    EXPECT_EQ(test.readFile("log.dat"), c.after) << c.before;
  }
}

TEST_F(TextFilesTest, CreatesALogWithTheModeTheUmaskLeaves) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  const Case kCases[] = {{077, 0600}, {002, 0664}, {022, 0644}};
  for (const Case& c : kCases) {
    const std::string path = test.directory() + "/created.dat";
    ::unlink(path.c_str());
    const mode_t previous = ::umask(c.umask);
    files.openForAppending("created.dat", 2);
    ::umask(previous);
    files.closeChannel(2);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.mode) << std::oct << c.umask;
  }
  // A log that is there keeps its own mode.
  ::chmod((test.directory() + "/created.dat").c_str(), 0600);
  files.openForAppending("created.dat", 2);
  files.closeChannel(2);
  struct stat info {};
  ASSERT_EQ(::stat((test.directory() + "/created.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A log that is a second name of another file is refused as a planted symbolic link is, and the
// other file is untouched.
TEST_F(TextFilesTest, ALogWithMoreThanOneLinkIsRefused) {
  test.writeFile("essay.txt", "my essay\r\n");
  ASSERT_EQ(
      ::link((test.directory() + "/essay.txt").c_str(), (test.directory() + "/user.dat").c_str()),
      0);
  EXPECT_EQ(failureOf([&] { files.openForAppending("USER.DAT", 2); }), kPathFileAccessError);
  EXPECT_FALSE(files.isOpen(2));
  EXPECT_EQ(test.readFile("essay.txt"), "my essay\r\n");
}

// Nothing complete waits in memory: a record is in the file at its line end, a group at its end.
TEST_F(TextFilesTest, EachRecordReachesTheFileWhenItIsComplete) {
  files.openForAppending("log.dat", 2);
  files.writeItem(2, "first", Separator::Zone);
  EXPECT_EQ(test.readFile("log.dat"), "");
  files.writeItem(2, std::string(600, 'r'), Separator::LineEnd);
  std::string expected = "first" + std::string(9, ' ') + std::string(600, 'r') + "\r\n";
  EXPECT_EQ(test.readFile("log.dat"), expected);

  files.beginRecordGroup(2);
  files.writeItem(2, "one", Separator::LineEnd);
  files.beginRecordGroup(2);
  files.writeItem(2, "two", Separator::LineEnd);
  files.endRecordGroup(2);
  EXPECT_EQ(test.readFile("log.dat"), expected);
  files.writeItem(2, "three", Separator::LineEnd);
  files.endRecordGroup(2);
  expected += "one\r\ntwo\r\nthree\r\n";
  EXPECT_EQ(test.readFile("log.dat"), expected);

  // A series left without its line end goes out on the way out, as it stands.
  files.beginRecordGroup(2);
  files.writeItem(2, "open", Separator::LineEnd);
  files.writeItem(2, "x", Separator::Zone);
  files.flushAll();
  expected += "open\r\nx" + std::string(13, ' ');
  EXPECT_EQ(test.readFile("log.dat"), expected);
  files.writeItem(2, "y", Separator::None);
  files.closeChannel(2);
  EXPECT_EQ(test.readFile("log.dat"), expected + "y");
  EXPECT_EQ(failureOf([&] { files.beginRecordGroup(2); }), kBadFileNameOrNumber);
}

TEST_F(TextFilesTest, TwoWritersOfOneLogNeverSplitALine) {
  TextFiles other;
  files.openForAppending("user.dat", 2);
  other.openForAppending("USER.DAT", 2);
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i) {
    TextFiles& writer = i % 2 == 0 ? files : other;
    std::string record = std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '.');
    writer.writeItem(2, record, Separator::Zone);
    writer.writeItem(2, "end", Separator::LineEnd);
    expected.push_back(record + std::string(14 - record.size() % 14, ' ') + "end");
  }
  files.closeAll();
  other.closeAll();
  std::string bytes = test.readFile("user.dat");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
}

TEST_F(TextFilesTest, FindsFilesWhateverTheirCase) {
  test.writeFile("Lessons/Intro.TXT", "hello\r\n");
  files.openForReading("c:lessons\\intro.txt", 1);
  EXPECT_EQ(files.readLine(1), "hello");
  files.closeChannel(1);
  files.openForAppending("LESSONS\\intro.txt", 2);
  files.writeItem(2, "more", Separator::LineEnd);
  files.closeChannel(2);
  EXPECT_EQ(test.readFile("Lessons/Intro.TXT"), "hello\r\nmore\r\n");
}

TEST_F(TextFilesTest, RefusesWithTheSystemsMessages) {
  test.writeFile("a.txt", "a\r\n");
  test.writeFile("b.txt", "b\r\n");
  test.writeFile("sub/c.txt", "c\r\n");
  // A FIFO with no writer would hold an open without O_NONBLOCK for good.
  ASSERT_EQ(::mkfifo("fifo.txt", 0644), 0);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "socket.txt");
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* what;
    std::function<void()> operation;
    std::string_view message;
  };
  const Case kCases[] = {
      {"missing file", [&] { files.openForReading("missing.txt", 1); }, kFileNotFound},
      {"missing directory", [&] { files.openForReading("none\\a.txt", 1); }, kPathNotFound},
      {"file as directory", [&] { files.openForReading("a.txt\\x", 1); }, kPathNotFound},
      {"missing directory for a log", [&] { files.openForAppending("none/u.dat", 2); },
       kPathNotFound},
      {"directory read", [&] { files.openForReading("SUB", 1); }, kPathFileAccessError},
      {"directory appended", [&] { files.openForAppending("sub", 2); }, kPathFileAccessError},
      {"device read", [&] { files.openForReading("/dev/zero", 1); }, kPathFileAccessError},
      {"FIFO read", [&] { files.openForReading("fifo.txt", 1); }, kPathFileAccessError},
      {"socket read", [&] { files.openForReading("socket.txt", 1); }, kPathFileAccessError},
      {"empty name", [&] { files.openForReading("", 1); }, kBadFileNameOrNumber},
      {"channel 0", [&] { files.openForReading("a.txt", 0); }, kBadFileNameOrNumber},
      {"channel 256", [&] { files.openForAppending("a.txt", 256); }, kBadFileNameOrNumber},
      {"closed channel", [&] { files.readLine(4); }, kBadFileNameOrNumber},
      {"closed channel written", [&] { files.writeItem(4, "x", Separator::None); },
       kBadFileNameOrNumber},
      {"close channel 0", [&] { files.closeChannel(0); }, kBadFileNameOrNumber},
      {"channel open twice",
       [&] {
         files.openForReading("a.txt", 1);
         files.openForReading("b.txt", 1);
       },
       kFileAlreadyOpen},
      {"log open twice",
       [&] {
         files.openForAppending("u.dat", 2);
         files.openForAppending("U.DAT", 3);
       },
       kFileAlreadyOpen},
      {"appending a file being read",
       [&] {
         files.openForReading("a.txt", 1);
         files.openForAppending("A.TXT", 2);
       },
       kFileAlreadyOpen},
      {"reading a log",
       [&] {
         files.openForAppending("u.dat", 2);
         files.readLine(2);
       },
       kInputPastEndOfFile},
      {"items of a log",
       [&] {
         files.openForAppending("u.dat", 2);
         files.readItem(2);
       },
       kInputPastEndOfFile},
      {"end of a log",
       [&] {
         files.openForAppending("u.dat", 2);
         files.atEndOfFile(2);
       },
       kBadFileMode},
      {"writing a content file",
       [&] {
         files.openForReading("a.txt", 1);
         files.writeItem(1, "x", Separator::LineEnd);
       },
       kBadFileMode},
      {"grouping a content file",
       [&] {
         files.openForReading("a.txt", 1);
         files.beginRecordGroup(1);
       },
       kBadFileMode},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(failureOf(c.operation), c.message) << c.what;
    failureOf([&] { files.closeAll(); });
    EXPECT_FALSE(files.isOpen(1) || files.isOpen(2) || files.isOpen(3)) << c.what;
  }
  files.closeChannel(9);  // not open: nothing happens
  ::close(socket);
}

// A link, a FIFO, a device or a directory planted where a log belongs: refused at once (a FIFO
// with no reader must not hold the open), and whatever it leads to stays as it was.
TEST_F(TextFilesTest, RefusesALogThatIsNoRegularFile) {
  const std::string dir = test.directory();
  test.writeFile("essay.txt", "my essay\r\n");
  ASSERT_EQ(::symlink((dir + "/essay.txt").c_str(), (dir + "/link.dat").c_str()), 0);
  ASSERT_EQ(::symlink((dir + "/made.txt").c_str(), (dir + "/dangling.dat").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir + "/fifo.dat").c_str(), 0666), 0);
  ASSERT_EQ(::mkdir((dir + "/folder.dat").c_str(), 0777), 0);
  ::alarm(30);  // a watchdog: an open that blocks ends the test
  for (const char* name : {"link.dat", "dangling.dat", "fifo.dat", "folder.dat", "/dev/null"}) {
    EXPECT_EQ(failureOf([&] { files.openForAppending(name, 2); }), kPathFileAccessError) << name;
    EXPECT_FALSE(files.isOpen(2)) << name;
  }
  // Found whatever its case, a link that leads nowhere included.
  int error = 0;
  const OpenDirectory opened = openDirectoryWay(dir, {}, 0777, StepRule::kAny, &error);
  ASSERT_TRUE(opened.isOpen()) << error;
  for (const char* name : {"LINK.DAT", "Dangling.Dat", "fifo.dat", "folder.dat"}) {
    EXPECT_EQ(failureOf([&] { files.openLog(opened, name, 3); }), kPathFileAccessError) << name;
  }
  ::alarm(0);
  EXPECT_EQ(test.readFile("essay.txt"), "my essay\r\n");
  EXPECT_FALSE(test.fileExists("made.txt"));
}

// The size limit of the process stands for a full disk: the record that does not fit goes back
// out of the file, which ends on the last whole record, and the failure is "Disk full".
TEST_F(TextFilesTest, AFullDiskLeavesNoHalfRecord) {
  constexpr rlim_t kRoom = 100;
  test.writeFile("log.dat", std::string(90, 'o') + "\r\n");
  files.openForAppending("log.dat", 2);
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit limited = previous;
  limited.rlim_cur = kRoom;
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string message =
      failureOf([&] { files.writeItem(2, "a longer record", Separator::LineEnd); });
  std::string atClose = failureOf([&] { files.closeChannel(2); });
  files.openForAppending("log.dat", 2);
  files.writeItem(2, "short", Separator::LineEnd);
  files.closeChannel(2);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(message, kDiskFull);
  EXPECT_EQ(atClose, kDiskFull);  // tried once more: it still does not fit
  EXPECT_FALSE(files.isOpen(2));
  EXPECT_EQ(test.readFile("log.dat"), std::string(90, 'o') + "\r\nshort\r\n");
}

TEST_F(TextFilesTest, RefusesNamesNoFileCanHave) {
  test.writeFile("a.txt", "a\r\n");
  for (std::string_view name : {"a*.txt", "a?.txt", "a\".txt", "a+b", "a,b", "a;b", "a<b", "a=b",
                                "a>b", "a[b", "a]b", "a|b", "ab:c", "c:d:e", ":a", "a\x01.txt"}) {
    EXPECT_EQ(failureOf([&] { files.openForReading(name, 1); }), kBadFileName) << name;
  }
  files.openForReading("c:A.TXT", 1);
  EXPECT_EQ(files.readLine(1), "a");
}

// Root may write anywhere, so the refusal is checked in a child that has given up root.
TEST_F(TextFilesTest, RefusesToAppendToAReadOnlyFile) {
  constexpr std::string_view kCouldNotGiveUpRoot = "could not give up root";
  test.writeFile("user.dat", "old\r\n");
  ::chmod((test.directory() + "/user.dat").c_str(), 0444);
  ::chmod(test.directory().c_str(), 0755);
  if (::geteuid() != 0) {
    EXPECT_EQ(failureOf([&] { files.openForAppending("USER.DAT", 2); }), kPathFileAccessError);
    return;
  }
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    std::string message(kCouldNotGiveUpRoot);
    if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
      TextFiles own;
      message = failureOf([&] { own.openForAppending("USER.DAT", 2); });
    }
    ssize_t ignored = ::write(pipeEnds[1], message.data(), message.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string message;
  char buffer[64];
  for (ssize_t n = 0; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeEnds[0]);
  ::waitpid(child, nullptr, 0);
  // A container's root may lack CAP_SETUID, and a user namespace may not map the user.
  if (message == kCouldNotGiveUpRoot) GTEST_SKIP() << "root cannot become the user 65534 here";
  EXPECT_EQ(message, kPathFileAccessError);
  EXPECT_EQ(test.readFile("user.dat"), "old\r\n");
}

// What the entry point does on a failure: every record written before it is in the log.
TEST_F(TextFilesTest, AFailedReadLosesNoRecordOfTheLog) {
  test.writeFile("USER.DAT", "earlier run\r\n");
  test.writeFile("short.txt", "one line\r\n");
  files.openForAppending("user.dat", kActivityLogChannel);
  std::string expected = "earlier run\r\n";
  for (int i = 0; i < 30; ++i) {
    std::string record = "record " + std::to_string(i);
    files.writeItem(kActivityLogChannel, record, Separator::Zone);
    files.writeItem(kActivityLogChannel, "", Separator::LineEnd);
    expected += record + std::string(14 - record.size(), ' ') + "\r\n";
  }
  files.writeItem(kActivityLogChannel, "unfinished", Separator::None);
  expected += "unfinished";
  int status = -1;
  bool ended = test.runUntilEnd(
      [&](Program& program) {
        try {
          files.openForReading("short.txt", kContentChannel);
          files.readLine(kContentChannel);
          files.readLine(kContentChannel);
        } catch (const FatalError& error) {
          EXPECT_EQ(error.message, kInputPastEndOfFile);
          stopWithError(program, error);
        }
      },
      &status);
  EXPECT_TRUE(ended);
  EXPECT_EQ(status, 1);
  files.closeAll();
  EXPECT_FALSE(files.isOpen(kActivityLogChannel));
  EXPECT_EQ(test.readFile("USER.DAT"), expected);
}

}  // namespace
}  // namespace coursh::testing
