// Runs killed outright (SIGKILL) as real processes, and the next run on the same log: the trail
// entries the killed run had waiting reach the log from its journal, as the final dump it would
// have written, so the log is byte for byte that of a run that quit. The kills are made on the
// file events of the run (inotify), never after a wait on the clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "support/coursh_process.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClock = "1994-02-01 13:45:00";
// Three texts and a question, and back to the main menu.
constexpr const char* kThreeTextsAndAQuestion = "a,Esc,b,Esc,c,Esc,d,a,Esc";
// The entries they leave waiting: the main menu, the three texts, the question and its end.
constexpr std::size_t kEntriesWaiting = 6;
// Keys that change nothing (no entry is "z"): the run is still busy with them when it is killed.
constexpr int kIdleKeyRounds = 10;
// A watchdog for every wait on a run's files.
constexpr int kWatchdogMilliseconds = 30000;

void writeCourse(const CourseDirectory& course) {
  course.write("subject.dat", "start menu main.mnu\r\n");
  course.write("main.mnu",
               "MAIN MENU\r\n\r\nText one\r\ntext,one.txt\r\nText two\r\ntext,two.txt\r\n"
               "Text three\r\ntext,three.txt\r\nA question\r\nqamc,q.qam\r\n");
  for (const char* name : {"one", "two", "three"}) {
    course.write(std::string(name) + ".txt", std::string("The ") + name + " text\r\n");
  }
  course.write("q.qam", "Which?\r\n/answer\r\nRight\r\n/answer\r\n");
}

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The learner's journal folder, made beforehand (as the learner's own) so it can be watched.
std::string journalFolder(const CourseDirectory& course) {
  std::string folder = course.root() + "/state/coursh/journal";
  fs::create_directories(folder);
  fs::permissions(course.root() + "/state/coursh", fs::perms(0700));
  fs::permissions(folder, fs::perms(0700));
  return folder;
}

// The records of the journals in `folder` whose kind is one of `kinds`.
std::size_t journalRecords(const std::string& folder, std::string_view kinds = "E") {
  std::size_t records = 0;
  std::error_code ignored;
  for (const fs::directory_entry& file : fs::directory_iterator(folder, ignored)) {
    if (file.path().filename().string().starts_with(".")) continue;
    const std::string bytes = bytesOf(file.path());
    for (std::size_t at = 0; at < bytes.size(); at = bytes.find('\n', at) + 1) {
      if (kinds.find(bytes[at]) != std::string_view::npos) ++records;
      if (bytes.find('\n', at) == std::string::npos) break;
    }
  }
  return records;
}

// Nothing waits in any journal: the learner's one journal of the log holds its opening alone,
// and no journal of a run's own is left.
bool nothingWaits(const std::string& folder) {
  std::size_t files = 0;
  std::error_code ignored;
  for (const fs::directory_entry& file : fs::directory_iterator(folder, ignored)) {
    (void)file;
    ++files;
  }
  return files <= 1 && journalRecords(folder, "EP") == 0;
}

// coursh started headless in the course, not waited for.
pid_t startCoursh(const CourseDirectory& course, const std::string& keys,
                  const char* clock = kClock) {
  const std::string state = course.root() + "/state";
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  int null = ::open("/dev/null", O_RDWR);
  if (null < 0 || ::chdir(course.path().c_str()) != 0) ::_exit(127);
  ::dup2(null, 0);
  ::dup2(null, 1);
  ::dup2(null, 2);
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  ::execl(COURSH_BINARY, "coursh", "--keys", keys.c_str(), "--clock", clock, "subject.dat",
          static_cast<char*>(nullptr));
  ::_exit(127);
}

int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// File events in the course's directory (the logs) and the journal folder.
class FileEvents {
 public:
  FileEvents(const CourseDirectory& course, const std::string& journal)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    constexpr std::uint32_t kMask = IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_DELETE;
    ::inotify_add_watch(fd_, course.path().c_str(), kMask);
    ::inotify_add_watch(fd_, journal.c_str(), kMask);
  }
  ~FileEvents() { ::close(fd_); }
  FileEvents(const FileEvents&) = delete;
  FileEvents& operator=(const FileEvents&) = delete;

  // Waits for the next events; how many came (0 when the wait ran out: the watchdog, unless
  // told to take only what has come).
  int next(int milliseconds = kWatchdogMilliseconds) { return nextOrEnd(-1, milliseconds); }
  // The same, or -1 when the process whose pidfd is `ended` has ended and nothing more came.
  int nextOrEnd(int ended, int milliseconds = kWatchdogMilliseconds) {
    std::array<pollfd, 2> wait = {pollfd{fd_, POLLIN, 0}, pollfd{ended, POLLIN, 0}};
    if (::poll(wait.data(), ended < 0 ? 1 : 2, milliseconds) <= 0) return 0;
    if ((wait[0].revents & POLLIN) == 0) return -1;
    std::array<char, 8192> buffer{};
    int events = 0;
    for (ssize_t got = 0; (got = ::read(fd_, buffer.data(), buffer.size())) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        ++events;
      }
    }
    return events;
  }

 private:
  int fd_;
};

std::string idleKeys() {
  std::string keys;
  for (int round = 0; round < kIdleKeyRounds; ++round) keys += ",z*100000";
  return keys;
}

// The next run, whose keys run out at once.
void runAgain(const CourseDirectory& course) {
  ProcessResult next =
      course.run("exec \"$COURSH\" --keys '' --clock '" + std::string(kClock) + "' subject.dat");
  ASSERT_EQ(next.status, 0) << next.err;
}

TEST(JournalTest, AKilledRunsWaitingEntriesReachTheLogAsTheDumpOfARunThatQuit) {
  CourseDirectory quit;
  writeCourse(quit);
  ProcessResult ended =
      quit.run("exec \"$COURSH\" --keys '" + std::string(kThreeTextsAndAQuestion) +
               ",F10,y' --clock '" + kClock + "' subject.dat");
  ASSERT_EQ(ended.status, 0) << ended.err;
  runAgain(quit);

  CourseDirectory killed;
  writeCourse(killed);
  const std::string journal = journalFolder(killed);
  FileEvents events(killed, journal);
  const pid_t pid = startCoursh(killed, kThreeTextsAndAQuestion + idleKeys());
  while (journalRecords(journal) < kEntriesWaiting) {
    if (events.next() == 0) break;
  }
  ASSERT_EQ(journalRecords(journal), kEntriesWaiting);
  ::kill(pid, SIGKILL);
  const int status = waitFor(pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended first";
  EXPECT_EQ(killed.read("USER.DAT").find("/begin dump/"), std::string::npos)
      << "the entries were still waiting when the run was killed";
  runAgain(killed);

  // With the clock standing still, the quit entry (the last entry again) is the same too.
  EXPECT_EQ(killed.read("USER.DAT"), quit.read("USER.DAT"));
  EXPECT_EQ(killed.read("U-NOTES.DAT"), quit.read("U-NOTES.DAT"));
  EXPECT_TRUE(nothingWaits(journal));
}

// The name of a journal of the log at `log` for the run `pid`: the FNV-1a hash of the log's real
// path, as eight hex digits, and the process id.
std::string journalName(const fs::path& log, int pid) {
  std::uint32_t hash = 2166136261U;
  for (const char byte : fs::canonical(log).string()) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619U;
  }
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "%08x-%d", static_cast<unsigned>(hash), pid);
  return name.data();
}

// The record a journal opens with: the device, inode and real path of its log.
std::string openingOf(const fs::path& log) {
  struct stat info {};
  if (::stat(log.c_str(), &info) != 0) return {};
  const std::string real = fs::canonical(log).string();
  return "L" + std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
         std::to_string(real.size()) + ":" + real + "\n";
}

// The learner's one journal of a log is kept from run to run and written over in place: a run
// that quits, or one killed and recovered, makes and removes no file. A second run while the
// first lives keeps a journal of its own, never taking the first one's, and removes it on its
// way out.
TEST(JournalTest, OneJournalIsKeptInPlaceAndASecondRunAtOnceKeepsItsOwn) {
  CourseDirectory course;
  writeCourse(course);
  const std::string journal = journalFolder(course);
  runAgain(course);
  const fs::path kept =
      fs::path(journal) / journalName(fs::path(course.path()) / "USER.DAT", 0).substr(0, 8);
  struct stat first {};
  ASSERT_EQ(::stat(kept.c_str(), &first), 0) << "the journal is kept";
  ProcessResult quit =
      course.run("exec \"$COURSH\" --keys '" + std::string(kThreeTextsAndAQuestion) +
                 ",F10,y' --clock '" + kClock + "' subject.dat");
  ASSERT_EQ(quit.status, 0) << quit.err;

  FileEvents events(course, journal);
  const pid_t pid = startCoursh(course, kThreeTextsAndAQuestion + idleKeys());
  while (journalRecords(journal) < kEntriesWaiting) {
    if (events.next() == 0) break;
  }
  ASSERT_EQ(journalRecords(journal), kEntriesWaiting);
  runAgain(course);
  EXPECT_EQ(journalRecords(journal), kEntriesWaiting) << "the second run took the first's";
  ::kill(pid, SIGKILL);
  waitFor(pid);
  runAgain(course);
  EXPECT_TRUE(nothingWaits(journal));
  struct stat last {};
  ASSERT_EQ(::stat(kept.c_str(), &last), 0);
  EXPECT_EQ(last.st_ino, first.st_ino) << "the journal was made again";
  const std::string log = course.read("USER.DAT");
  std::size_t dumps = 0;
  for (std::size_t at = log.find("text          one.txt"); at != std::string::npos;
       at = log.find("text          one.txt", at + 1)) {
    ++dumps;
  }
  EXPECT_EQ(dumps, 2U) << "the quit run's and the killed run's texts, once each: " << log;
}

// A run that dies after its final dump went in but before its journal went leaves a journal that
// tells of that dump: the next run finds it in the log and writes nothing of it again.
TEST(JournalTest, AFinalDumpAlreadyInTheLogIsNotWrittenAgain) {
  const std::string keys = std::string(kThreeTextsAndAQuestion) + ",F10,y";
  CourseDirectory control;
  CourseDirectory died;
  for (const CourseDirectory* course : {&control, &died}) {
    writeCourse(*course);
    ProcessResult ended =
        course->run("exec \"$COURSH\" --keys '" + keys + "' --clock '" + kClock + "' subject.dat");
    ASSERT_EQ(ended.status, 0) << ended.err;
  }
  const std::string log = died.read("USER.DAT");
  const std::size_t dump = log.rfind("/begin dump/");
  ASSERT_NE(dump, std::string::npos);
  const std::string bytes = log.substr(dump);
  const std::string journal = journalFolder(died);
  // No run has this process id, so no run holds its lock.
  const fs::path left = fs::path(journal) / journalName(fs::path(died.path()) / "USER.DAT", 0);
  {
    std::ofstream out(left, std::ios::binary);
    out << openingOf(fs::path(died.path()) / "USER.DAT");
    out << 'P' << dump << ' ' << bytes.size() << ':' << bytes << '\n';
  }
  fs::permissions(left, fs::perms(0600));

  runAgain(control);
  runAgain(died);
  EXPECT_EQ(died.read("USER.DAT"), control.read("USER.DAT"));
  EXPECT_FALSE(fs::exists(left));
}

// A journal of the log `log` left by a run that no longer lives (process id 0), holding
// `records` after the record that names its log; its path.
fs::path leaveJournal(const CourseDirectory& course, const fs::path& log,
                      const std::string& records, const std::string& opening = {}) {
  fs::path left = fs::path(journalFolder(course)) / journalName(log, 0);
  {
    std::ofstream out(left, std::ios::binary);
    out << (opening.empty() ? openingOf(log) : opening) << records;
  }
  fs::permissions(left, fs::perms(0600));
  return left;
}

std::string field(const std::string& text) { return std::to_string(text.size()) + ":" + text; }

// The journal record of a trail entry at the clock of the runs.
std::string entryRecord(const std::string& kind, const std::string& file) {
  return "E" + field("02-01-1994") + field("13:45:00") + field(kind) + field(file) + field("") +
         "\n";
}

// The two entries of the journals below, and the final dump they make.
const std::string kTwoEntries = entryRecord("text", "one.txt") + entryRecord("text", "two.txt");
constexpr const char* kTwoEntriesDump = "text          one.txt       \r\n";

// A course whose log is there: one run of it, whose keys run out at once.
void startedCourse(const CourseDirectory& course, const std::string& directory = {}) {
  const std::string prefix = directory.empty() ? "" : directory + "/";
  course.write(prefix + "subject.dat", "start menu main.mnu\r\n");
  course.write(prefix + "main.mnu", "MAIN MENU\r\n\r\nText one\r\ntext,one.txt\r\n");
  course.write(prefix + "one.txt", "The one text\r\n");
  ProcessResult first =
      course.run("exec \"$COURSH\" --keys '' --clock '" + std::string(kClock) + "' subject.dat",
                 directory.empty() ? std::string() : course.path() + "/" + directory);
  ASSERT_EQ(first.status, 0) << first.err;
}

std::size_t dumpsIn(const std::string& log) {
  std::size_t dumps = 0;
  for (std::size_t at = log.find(kTwoEntriesDump); at != std::string::npos;
       at = log.find(kTwoEntriesDump, at + 1)) {
    ++dumps;
  }
  return dumps;
}

// A journal is recovered only into the log it names: not into another log whose path has the
// same hash, nor into a new log at the path of one that was moved away. It is kept meanwhile,
// and its own log gets it once it is back.
TEST(JournalTest, AJournalGoesOnlyIntoTheLogItNames) {
  CourseDirectory course;
  const std::string root = fs::canonical(course.path()).string();
  // Two course folders whose logs' real paths have the same FNV-1a hash: a birthday search.
  std::uint32_t rootHash = 2166136261U;
  for (const char byte : root + "/")
    rootHash = (rootHash ^ static_cast<unsigned char>(byte)) * 16777619U;
  std::unordered_map<std::uint32_t, int> seen;
  seen.reserve(1 << 18);
  std::string mine;
  std::string other;
  for (int n = 0; mine.empty(); ++n) {
    std::uint32_t hash = rootHash;
    for (const char byte : "c" + std::to_string(n) + "/USER.DAT") {
      hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619U;
    }
    auto [known, fresh] = seen.emplace(hash, n);
    if (!fresh) {
      mine = "c" + std::to_string(known->second);
      other = "c" + std::to_string(n);
    }
  }
  startedCourse(course, mine);
  startedCourse(course, other);
  const fs::path myLog = fs::path(root) / mine / "USER.DAT";
  const fs::path left = leaveJournal(course, myLog, kTwoEntries);
  ASSERT_EQ(journalName(fs::path(root) / other / "USER.DAT", 0), left.filename().string());

  struct Case {
    const char* name;
    // Makes the log that must not get the entries; returns the folder to run in.
    std::function<std::string()> otherLog;
    // Brings the journal's own log back.
    std::function<void()> back;
  };
  const Case kCases[] = {
      {"another log whose path has the same hash", [&] { return root + "/" + other; }, [] {}},
      {"a new course where the course was moved from",
       [&] {
         fs::rename(root + "/" + mine, root + "/moved");
         startedCourse(course, mine);
         return root + "/" + mine;
       },
       [&] {
         fs::remove_all(root + "/" + mine);
         fs::rename(root + "/moved", root + "/" + mine);
       }},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    const std::string folder = test.otherLog();
    ProcessResult run = course.run(
        "exec \"$COURSH\" --keys '' --clock '" + std::string(kClock) + "' subject.dat", folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dumpsIn(bytesOf(fs::path(folder) / "USER.DAT")), 0U);
    EXPECT_TRUE(fs::exists(left)) << "the journal was not kept for its own log";
    test.back();
  }
  ProcessResult own =
      course.run("exec \"$COURSH\" --keys '' --clock '" + std::string(kClock) + "' subject.dat",
                 root + "/" + mine);
  ASSERT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(dumpsIn(bytesOf(myLog)), 1U) << bytesOf(myLog);
  EXPECT_FALSE(fs::exists(left));
}

// Journals that hold what no run writes, or are cut short: a record torn by a kill is stepped
// past (the dump told after it is found in the log, not written again), and a record whose
// bytes are not of a form the program writes never reaches the log.
TEST(JournalTest, TornAndForeignRecordsNeitherDoubleNorInject) {
  CourseDirectory course;
  startedCourse(course);
  const fs::path log = fs::path(course.path()) / "USER.DAT";
  const std::string before = bytesOf(log);
  // What a recovery of the two entries writes: its dump, then the run's own start records.
  leaveJournal(course, log, kTwoEntries);
  runAgain(course);
  const std::string recovered = bytesOf(log);
  const std::size_t runStart = recovered.find("starting ", before.size());
  const std::string dump = recovered.substr(before.size(), runStart - before.size());
  ASSERT_EQ(dumpsIn(dump), 1U) << recovered;
  const std::string injected = "starting      02-01-1994    13:45:00\r\nINJECTED LINE\r\n";

  struct Case {
    const char* name;
    // The log before the run, and the journal's records.
    std::string log;
    std::string records;
    std::string expected;
  };
  const std::string torn = entryRecord("text", "three.txt").substr(0, 20);
  const std::string told = "P" + std::to_string(before.size()) + " " + field(dump) + "\n";
  const Case kCases[] = {
      {"a dump told after a torn entry", before + dump, kTwoEntries + torn + told, recovered},
      {"a dump that is no dump", before, "P0 " + field(injected) + "\n", ""},
      {"an entry that ends a line", before, entryRecord("text", "x\r\n" + injected), ""},
      {"an entry with no date", before,
       "E" + field("") + field("13:45:00") + field("text") + field("one.txt") + field("") + "\n",
       ""},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    {
      std::ofstream out(log, std::ios::binary | std::ios::trunc);  // the same file, the same inode
      out << test.log;
    }
    const fs::path left = leaveJournal(course, log, test.records);
    runAgain(course);
    const std::string after = bytesOf(log);
    if (!test.expected.empty()) {
      EXPECT_EQ(after, test.expected);
    }
    EXPECT_EQ(after.find("INJECTED"), std::string::npos) << after;
    EXPECT_EQ(after.find("/begin dump/", test.log.size()), after.rfind("/begin dump/"))
        << "only the run's own final dump follows: " << after;
    EXPECT_FALSE(fs::exists(left));
  }
}

// A state disk too full for the record of where a recovered dump goes (a size limit stands for
// it): the dump is not written, the journal keeps its entries whole, and a later run with room
// writes them once.
TEST(JournalTest, ADumpWhoseRecordDoesNotFitWaitsInItsJournal) {
  CourseDirectory course;
  startedCourse(course);
  const fs::path log = fs::path(course.path()) / "USER.DAT";
  std::string entries;
  for (int i = 0; i < 30; ++i) entries += entryRecord("text", "one.txt");
  const fs::path left = leaveJournal(course, log, entries);
  const std::string journal = bytesOf(left);
  ASSERT_LT(journal.size(), 2048U);
  ASSERT_LT(bytesOf(log).size(), 1024U);
  // Files may grow to 2 KiB: the journal is near it, the log far below.
  ProcessResult full =
      course.run("trap '' XFSZ; ulimit -f 2\nexec \"$COURSH\" --keys '' --clock '" +
                 std::string(kClock) + "' subject.dat");
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_EQ(bytesOf(log).find("text          one.txt"), std::string::npos) << bytesOf(log);
  EXPECT_EQ(bytesOf(left), journal);
  runAgain(course);
  const std::string after = bytesOf(log);
  std::size_t entriesIn = 0;
  for (std::size_t at = after.find("text          one.txt"); at != std::string::npos;
       at = after.find("text          one.txt", at + 1)) {
    ++entriesIn;
  }
  EXPECT_EQ(entriesIn, 31U) << "30 entries and the last one again: " << after;
  EXPECT_FALSE(fs::exists(left));
}

// Hands each line of `log` to `take`, without its CR LF; false when the log ends inside a line.
template <typename Take>
bool eachLine(const std::string& log, Take take) {
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    if (end == std::string::npos) return false;
    take(log.substr(at, end - at));
    at = end + 2;
  }
  return true;
}

// A dump's entry line as its kind and file, the kind first whichever way the dump wrote them
// (a trail dump puts the file first); and whether the kind came first.
std::pair<std::string, bool> entryOfLine(const std::string& line) {
  const std::string first = line.substr(28, 14);
  const std::string second = line.substr(42, 14);
  const bool kindFirst =
      first.starts_with("qamc ") || first.starts_with("text ") || first.starts_with("menu ");
  return {kindFirst ? first + second : second + first, kindFirst};
}

// A run of the log, line by line, split into what the tests compare: the records outside dumps,
// and the trail entries of the dumps as kind and file, the last entry again of a final dump left
// out (its kind comes before its file).
struct LogContents {
  std::vector<std::string> records;
  std::vector<std::string> entries;
  std::set<std::string> lines;
  bool whole = true;
};

LogContents contentsOf(const std::string& log) {
  LogContents contents;
  std::vector<std::string> dump;
  bool inDump = false;
  contents.whole = eachLine(log, [&](const std::string& line) {
    // An entry's line is checked as its entry, which either kind of dump may hold.
    const bool entryLine = inDump && line.size() > 28 && line[0] != '-';
    if (!entryLine) contents.lines.insert(line);
    if (line == "/begin dump/") {
      inDump = true;
      dump.clear();
    } else if (line == "/end dump/") {
      inDump = false;
      const bool final = !dump.empty() && !dump.front().starts_with("file-first ");
      if (final) dump.pop_back();
      contents.entries.insert(contents.entries.end(), dump.begin(), dump.end());
    } else if (inDump) {
      if (entryLine) {
        auto [entry, kindFirst] = entryOfLine(line);
        dump.push_back(kindFirst ? entry : "file-first " + entry);
      }
    } else {
      contents.records.push_back(line);
    }
  });
  return contents;
}

// The kind first, whichever way the dump wrote it.
std::vector<std::string> normalised(std::vector<std::string> entries) {
  for (std::string& entry : entries) {
    if (entry.starts_with("file-first ")) entry = entry.substr(11);
  }
  return entries;
}

template <typename T>
bool isPrefix(const std::vector<T>& part, const std::vector<T>& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// Seeded kills at moments spread over a run (after the Nth event on its files, N drawn at
// random): after the next run, every line of the log is whole and one a run writes, and the
// records and trail entries are the first ones of a run that was not killed, none lost or
// doubled. COURSH_JOURNAL_KILLS=5000 runs more of them (scripts/journal_kills.sh, make kills).
TEST(JournalTest, SeededKillsLoseAndDoubleNoRecord) {
  const char* asked = std::getenv("COURSH_JOURNAL_KILLS");
  const int kKills = asked != nullptr ? std::atoi(asked) : 200;
  constexpr int kRounds = 8;  // past one trail dump of 32 entries
  std::string keys = kThreeTextsAndAQuestion;
  for (int round = 1; round < kRounds; ++round) keys += std::string(",") + kThreeTextsAndAQuestion;

  CourseDirectory whole;
  writeCourse(whole);
  const std::string wholeJournal = journalFolder(whole);
  int eventsOfARun = 0;
  {
    FileEvents events(whole, wholeJournal);
    const pid_t pid = startCoursh(whole, keys);
    ASSERT_EQ(waitFor(pid), 0);
    for (int got = 0; (got = events.next(0)) > 0;) eventsOfARun += got;
  }
  const LogContents expected = contentsOf(whole.read("USER.DAT"));
  ASSERT_GT(eventsOfARun, 10);

  const char* seed = std::getenv("COURSH_JOURNAL_SEED");
  std::mt19937 seeded(seed != nullptr ? static_cast<unsigned>(std::atol(seed)) : 20261226U);
  std::uniform_int_distribution<int> moment(1, eventsOfARun);
  for (int kill = 0; kill < kKills; ++kill) {
    CourseDirectory course;
    writeCourse(course);
    const std::string journal = journalFolder(course);
    const int at = moment(seeded);
    {
      FileEvents events(course, journal);
      const pid_t pid = startCoursh(course, keys);
      for (int seen = 0; seen < at;) {
        const int got = events.next();
        if (got == 0) break;
        seen += got;
      }
      ::kill(pid, SIGKILL);
      waitFor(pid);
    }
    runAgain(course);
    const std::string log = course.read("USER.DAT");
    // The next run's own records, from its start lines on, are left out.
    const LogContents got = contentsOf(log.substr(0, log.rfind("starting ")));
    SCOPED_TRACE("kill " + std::to_string(kill) + " after event " + std::to_string(at));
    EXPECT_TRUE(got.whole);
    for (const std::string& line : got.lines) {
      EXPECT_TRUE(expected.lines.contains(line)) << "a line no run writes: " << line;
    }
    EXPECT_TRUE(isPrefix(got.records, expected.records)) << log;
    EXPECT_TRUE(isPrefix(normalised(got.entries), normalised(expected.entries))) << log;
    EXPECT_TRUE(nothingWaits(journal));
    if (::testing::Test::HasFailure()) break;
  }
}

// The clock of each run of a seed: the killed run's, then one for each run after it, so that the
// log tells every entry's run by its time (the main menu is the only entry a later run records).
constexpr std::array<const char*, 6> kRunClocks = {
    kClock,
    "1994-02-01 14:01:00",
    "1994-02-01 14:02:00",
    "1994-02-01 14:03:00",
    "1994-02-01 14:04:00",
    "1994-02-01 14:05:00",
};

// The time of a clock as the log writes it.
std::string timeOf(const char* clock) { return std::string(clock).substr(11); }

// What a log holds, each run's part told apart by its time: the trail entries of its whole
// dumps (kind and file, the last entry again of a final dump left out), how often it started,
// and the other records in their order (the main menu's record, which every run writes alike,
// left out).
struct RunsInLog {
  std::unordered_map<std::string, std::vector<std::string>> entries;
  std::unordered_map<std::string, int> starts;
  std::vector<std::string> records;
  std::vector<std::string> lines;
  // Every line ends, and every dump is whole, its rules and entries in turn, of one run.
  bool whole = true;
};

constexpr std::string_view kMenuRecord = "menu          main.mnu      ";
constexpr std::string_view kStartLead = "starting      02-01-1994    ";

RunsInLog runsIn(const std::string& log) {
  RunsInLog runs;
  const std::string rule(56, '-');
  std::vector<std::string> dump;
  std::string dumpTime;
  bool inDump = false;
  bool fileFirst = false;
  bool ruleSeen = false;
  const bool ended = eachLine(log, [&](const std::string& line) {
    // An entry's line is checked as its entry, which either kind of dump may hold.
    if (!inDump || line.size() < 56) runs.lines.push_back(line);
    if (line == "/begin dump/") {
      runs.whole = runs.whole && !inDump;
      inDump = true;
      ruleSeen = false;
      dump.clear();
      dumpTime.clear();
    } else if (line == "/end dump/") {
      runs.whole = runs.whole && inDump && !dump.empty() && !ruleSeen;
      inDump = false;
      if (!fileFirst && !dump.empty()) dump.pop_back();
      std::vector<std::string>& entries = runs.entries[dumpTime];
      entries.insert(entries.end(), dump.begin(), dump.end());
    } else if (inDump) {
      // A rule before each entry, and every entry of the dump at one time.
      if (line == rule) {
        runs.whole = runs.whole && !ruleSeen;
        ruleSeen = true;
        return;
      }
      if (!ruleSeen || line.size() < 56) runs.whole = false;
      ruleSeen = false;
      if (line.size() < 56) return;
      const std::string time = line.substr(14, 8);
      if (!dumpTime.empty() && time != dumpTime) runs.whole = false;
      dumpTime = time;
      auto [entry, kindFirst] = entryOfLine(line);
      if (dump.empty()) fileFirst = !kindFirst;
      dump.push_back(std::move(entry));
    } else if (line.starts_with(kStartLead)) {
      ++runs.starts[line.substr(kStartLead.size())];
    } else if (line != kMenuRecord) {
      runs.records.push_back(line);
    }
  });
  runs.whole = runs.whole && ended && !inDump;
  return runs;
}

// A journal's records as its reader takes them, each field led by its length: the entries that
// wait in it, counted by their time. A dump told in it ("P") that the log holds at its place
// takes the entries before it with it; one the log does not hold leaves them waiting. Reading
// stops at the first record that is not whole (a kill tears only the last one).
class JournalRecords {
 public:
  JournalRecords(std::string bytes, const std::string& log) : bytes_(std::move(bytes)), log_(log) {}

  void waitingInto(std::unordered_map<std::string, int>& waiting) {
    std::unordered_map<std::string, int> mine;
    std::string generation;
    while (at_ < bytes_.size()) {
      const char kind = bytes_[at_++];
      if (kind == 'L' || kind == 'G') {
        const std::size_t end = bytes_.find('\n', at_);
        if (end == std::string::npos) break;
        if (kind == 'G') generation = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        continue;
      }
      std::string tag;
      if ((kind != 'E' && kind != 'P') || !upTo(' ', tag)) break;
      std::vector<std::string> fields;
      std::string place;
      if (kind == 'P' && !upTo(' ', place)) break;
      const std::size_t count = kind == 'E' ? 5 : 1;
      while (fields.size() < count && field(fields)) {
      }
      if (fields.size() < count || at_ >= bytes_.size() || bytes_[at_++] != '\n') break;
      if (tag != generation) continue;
      if (kind == 'E') {
        ++mine[fields[1]];
      } else if (std::stoul(place) <= log_.size() &&
                 log_.compare(std::stoul(place), fields[0].size(), fields[0]) == 0) {
        mine.clear();
      }
    }
    for (const auto& [time, entries] : mine) waiting[time] += entries;
  }

 private:
  bool upTo(char end, std::string& text) {
    const std::size_t stop = bytes_.find(end, at_);
    if (stop == std::string::npos) return false;
    text = bytes_.substr(at_, stop - at_);
    at_ = stop + 1;
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  }
  bool field(std::vector<std::string>& fields) {
    std::string size;
    if (!upTo(':', size) || std::stoul(size) > bytes_.size() - at_) return false;
    fields.push_back(bytes_.substr(at_, std::stoul(size)));
    at_ += fields.back().size();
    return true;
  }

  std::string bytes_;
  const std::string& log_;
  std::size_t at_ = 0;
};

// The names and bytes of the journals in `folder`, to tell whether a run changed any.
std::string filesOf(const std::string& folder) {
  std::string files;
  std::error_code ignored;
  for (const fs::directory_entry& file : fs::directory_iterator(folder, ignored)) {
    files += file.path().filename().string() + "\n" + bytesOf(file.path());
  }
  return files;
}

// Every entry the runs recorded, by time, once a run has been killed: those in the log's whole
// dumps and those waiting in the journals for theirs.
std::unordered_map<std::string, int> recordedEntries(const CourseDirectory& course,
                                                     const std::string& folder) {
  const std::string log = course.read("USER.DAT");
  std::unordered_map<std::string, int> recorded;
  for (const auto& [time, entries] : runsIn(log).entries) {
    recorded[time] += static_cast<int>(entries.size());
  }
  std::error_code ignored;
  for (const fs::directory_entry& file : fs::directory_iterator(folder, ignored)) {
    if (file.path().filename().string().starts_with(".")) continue;
    JournalRecords(bytesOf(file.path()), log).waitingInto(recorded);
  }
  return recorded;
}

// Kills the run `pid` after `at` events on its files, unless it ends first; waits for it. True
// when the kill ended it.
bool killAfterEvents(FileEvents& events, pid_t pid, int at) {
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  for (int seen = 0; seen < at;) {
    const int got = events.nextOrEnd(ended);
    if (got <= 0) break;
    seen += got;
  }
  ::kill(pid, SIGKILL);
  ::close(ended);
  const int status = waitFor(pid);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// What may follow the kill of a seed's first run: recoveries killed in turn, then one recovery
// or three at once that end by themselves.
struct AfterTheKill {
  int recoveriesKilled;
  bool threeAtOnce;
};
constexpr std::array<AfterTheKill, 4> kAfterTheKill = {
    AfterTheKill{1, false}, AfterTheKill{0, true}, AfterTheKill{1, true}, AfterTheKill{2, false}};
// A recovery's events, within which its kill is drawn (0: at once, as it starts): the dump's
// record in the journal, the dump, the journal written over, its start records.
constexpr int kRecoveryEvents = 4;

// Seeded kills of a run and then of the runs that recover it, at moments drawn at random, or
// three recoveries at once: after the last run, every line of the log is whole and one a run
// writes, and every entry any killed run recorded (in the log or waiting in a journal when it
// died) is in the log once, in its order. COURSH_JOURNAL_KILLS sets how many seeds.
TEST(JournalTest, SeededKillsOfRecoveriesLoseAndDoubleNoRecord) {
  const char* asked = std::getenv("COURSH_JOURNAL_KILLS");
  const int kSeeds = asked != nullptr ? std::atoi(asked) : 20;
  constexpr int kRounds = 8;  // past one trail dump of 32 entries
  std::string keys = kThreeTextsAndAQuestion;
  for (int round = 1; round < kRounds; ++round) keys += std::string(",") + kThreeTextsAndAQuestion;

  // A run that is not killed, and one of each later clock: what every run writes.
  std::set<std::string> known;
  RunsInLog whole;
  int eventsOfARun = 0;
  for (const char* clock : kRunClocks) {
    CourseDirectory clean;
    writeCourse(clean);
    const std::string folder = journalFolder(clean);
    FileEvents events(clean, folder);
    const pid_t pid = startCoursh(clean, clock == kClock ? keys : "", clock);
    ASSERT_EQ(waitFor(pid), 0);
    const RunsInLog runs = runsIn(clean.read("USER.DAT"));
    known.insert(runs.lines.begin(), runs.lines.end());
    if (clock != kClock) continue;
    whole = runs;
    for (int got = 0; (got = events.next(0)) > 0;) eventsOfARun += got;
  }
  const std::vector<std::string> aMenu = {std::string(kMenuRecord)};

  const char* seed = std::getenv("COURSH_JOURNAL_SEED");
  std::mt19937 seeded(seed != nullptr ? static_cast<unsigned>(std::atol(seed)) : 20270105U);
  std::uniform_int_distribution<int> moment(1, eventsOfARun);
  std::uniform_int_distribution<int> recoveryMoment(0, kRecoveryEvents);
  std::uniform_int_distribution<std::size_t> after(0, kAfterTheKill.size() - 1);
  int firstRunsKilled = 0;
  int recoveriesKilled = 0;
  int killedRecovering = 0;
  int threeAtOnce = 0;
  for (int kill = 0; kill < kSeeds; ++kill) {
    CourseDirectory course;
    writeCourse(course);
    const std::string journal = journalFolder(course);
    const AfterTheKill plan = kAfterTheKill[after(seeded)];
    std::string trace = "seed " + std::to_string(kill) + ":";
    // The entries each killed run had recorded when it died, by time.
    std::unordered_map<std::string, int> recorded;
    std::set<std::string> killed;
    std::size_t run = 0;
    for (; run <= static_cast<std::size_t>(plan.recoveriesKilled); ++run) {
      const int at = run == 0 ? moment(seeded) : recoveryMoment(seeded);
      trace += " run " + std::to_string(run) + " killed after event " + std::to_string(at);
      const std::string filesBefore = course.read("USER.DAT") + filesOf(journal);
      FileEvents events(course, journal);
      const pid_t pid = startCoursh(course, run == 0 ? keys : "", kRunClocks[run]);
      const bool landed = killAfterEvents(events, pid, at);
      const std::string time = timeOf(kRunClocks[run]);
      if (landed) killed.insert(time);
      if (landed && run == 0) ++firstRunsKilled;
      if (landed && run > 0) {
        ++recoveriesKilled;
        // Killed once it had begun on the log or the journals, before its own start records.
        const bool begun = course.read("USER.DAT") + filesOf(journal) != filesBefore;
        if (begun && !runsIn(course.read("USER.DAT")).starts.contains(time)) {
          ++killedRecovering;
        }
      }
      // What the earlier runs recorded is all still there, neither lost nor doubled on the way.
      const std::unordered_map<std::string, int> now = recordedEntries(course, journal);
      for (const auto& [before, entries] : recorded) {
        EXPECT_EQ(now.contains(before) ? now.at(before) : 0, entries) << trace << " at " << before;
      }
      recorded[time] = now.contains(time) ? now.at(time) : 0;
    }
    std::vector<std::string> lastRuns;
    for (std::size_t last = run; last < run + (plan.threeAtOnce ? 3 : 1); ++last) {
      lastRuns.push_back("exec \"$COURSH\" --keys '' --clock '" + std::string(kRunClocks[last]) +
                         "' subject.dat");
    }
    trace += plan.threeAtOnce ? ", three at once" : ", one to end";
    if (plan.threeAtOnce) ++threeAtOnce;
    SCOPED_TRACE(trace);
    for (const int status : course.runAtOnce(lastRuns)) EXPECT_EQ(status, 0);

    const std::string log = course.read("USER.DAT");
    const RunsInLog got = runsIn(log);
    EXPECT_TRUE(got.whole) << log;
    for (const std::string& line : got.lines) {
      EXPECT_TRUE(known.contains(line)) << "a line no run writes: " << line;
    }
    EXPECT_TRUE(isPrefix(got.records, whole.records)) << log;
    for (std::size_t each = 0; each < run + lastRuns.size(); ++each) {
      const std::string time = timeOf(kRunClocks[each]);
      const std::vector<std::string> entries =
          got.entries.contains(time) ? got.entries.at(time) : std::vector<std::string>{};
      const std::vector<std::string>& all = each == 0 ? whole.entries.at(time) : aMenu;
      const int starts = got.starts.contains(time) ? got.starts.at(time) : 0;
      EXPECT_TRUE(isPrefix(entries, all)) << time << ": " << log;
      if (killed.contains(time)) {
        EXPECT_EQ(entries.size(), static_cast<std::size_t>(recorded[time])) << time << ": " << log;
        EXPECT_LE(starts, 1) << time << ": " << log;
      } else {
        EXPECT_EQ(entries.size(), all.size()) << time << ": " << log;
        EXPECT_EQ(starts, 1) << time << ": " << log;
      }
    }
    EXPECT_TRUE(nothingWaits(journal));
    if (::testing::Test::HasFailure()) break;
  }
  std::printf(
      "%d seeds: %d first runs killed, %d recoveries killed (%d amid the recovery), %d "
      "with three recoveries at once\n",
      kSeeds, firstRunsKilled, recoveriesKilled, killedRecovering, threeAtOnce);
}

}  // namespace
}  // namespace coursh::testing
