// Learners on a shared machine, as real processes: a course they may not write, whose logs go to
// each learner's own state directory; links, FIFOs and directories planted as a log; 200 learners
// at once on one shared log, on state directories of their own, and on a log that ends with an
// old end mark; a log directory on a small file system that fills mid-run; and the secure mode.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "faults/course_files.h"
#include "logs/log_place.h"
#include "support/coursh_process.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kLearners = 200;
// A learner's typed line and clock name the learner: "learner 007" at 10:00:07.
constexpr int kFirstHour = 10;
const std::string kNoteKeys = "F8,text:learner %03d,Enter*11,a,a,x";

// Each buffer holds the text of any int, so that no output can be cut short.
std::string learnerTime(int learner) {
  std::array<char, 32> time{};
  std::snprintf(time.data(), time.size(), "%02d:%02d:%02d", kFirstHour, learner / 60, learner % 60);
  return time.data();
}

std::string learnerName(int learner) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "learner %03d", learner);
  return name.data();
}

// "10:MM:SS" back to the learner's number; -1 for any other time.
int learnerAt(const std::string& time) {
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (std::sscanf(time.c_str(), "%d:%d:%d", &hour, &minute, &second) != 3) return -1;
  int learner = minute * 60 + second;
  return hour == kFirstHour && learner < kLearners ? learner : -1;
}

// The script of one learner's run of the course: its keys (the learner's number put in for %03d)
// and its clock.
std::string learnerRun(const std::string& coursh, int learner, const std::string& keyFormat) {
  std::array<char, 128> keySpec{};
  std::snprintf(keySpec.data(), keySpec.size(), keyFormat.c_str(), learner);
  return "exec " + coursh + " --keys '" + keySpec.data() + "' --clock '1994-02-01 " +
         learnerTime(learner) + "' subject.dat";
}

void writeLearnerCourse(const CourseDirectory& course) {
  course.write("subject.dat", "start menu main.mnu\r\n");
  course.write("main.mnu",
               "MAIN MENU\r\n\r\nA question\r\nqamc,q.qam\r\nA shell\r\nshell,x\r\n"
               "A command\r\nshellp,echo hi\r\n");
  course.write("q.qam", "Which?\r\n/answer\r\nRight\r\n/answer\r\n");
}

// The logs of learner 0 alone, on a course of its own.
struct Logs {
  std::string activity;
  std::string notes;
};

Logs aloneOnTheCourse(const std::string& keyFormat) {
  CourseDirectory alone;
  writeLearnerCourse(alone);
  ProcessResult result = alone.run(learnerRun("\"$COURSH\"", 0, keyFormat));
  EXPECT_EQ(result.status, 0) << result.err;
  return {alone.read("USER.DAT"), alone.read("U-NOTES.DAT")};
}

std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the log ends inside a line: " << bytes.substr(at);
      break;
    }
    lines.push_back(bytes.substr(at, end + 2 - at));
    at = end + 2;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string bytes;
  for (std::size_t i = from; i < to && i < lines.size(); ++i) bytes += lines[i];
  return bytes;
}

// A learner's entry in a table of one per learner.
template <typename Entry>
Entry& ofLearner(std::vector<Entry>& table, int learner) {
  return table.at(static_cast<std::size_t>(learner));
}

// What one learner writes, group by group, made from learner 0's logs: the start lines, the loose
// records (the answer), the final dump; the banner and the note.
struct Groups {
  std::string start;
  std::vector<std::string> loose;
  std::string dump;
  std::string banner;
  std::string note;
};

std::string forLearner(std::string bytes, int learner) {
  for (const auto& [from, to] : {std::pair{learnerTime(0), learnerTime(learner)},
                                 std::pair{learnerName(0), learnerName(learner)}}) {
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
      bytes.replace(at, from.size(), to);
      at += to.size();
    }
  }
  return bytes;
}

Groups groupsOf(const Logs& alone, int learner) {
  std::vector<std::string> activity = linesOf(forLearner(alone.activity, learner));
  std::vector<std::string> notes = linesOf(forLearner(alone.notes, learner));
  const auto dump = std::find(activity.begin(), activity.end(), "/begin dump/\r\n");
  return {joined(activity, 0, 2), std::vector<std::string>(activity.begin() + 2, dump),
          joined(activity, static_cast<std::size_t>(dump - activity.begin()), activity.size()),
          joined(notes, 0, 4), joined(notes, 4, notes.size())};
}

// A log shared by every learner: each line whole, each group of a learner's in one piece with no
// other line inside, each learner's groups in their order, none lost. The loose records are alike
// for every learner, so only their number is checked.
void expectSharedActivityLog(const std::string& bytes, const Logs& alone,
                             const std::string& before = {}) {
  ASSERT_TRUE(bytes.starts_with(before));
  std::vector<std::string> lines = linesOf(bytes.substr(before.size()));
  std::vector<Groups> groups;
  groups.reserve(kLearners);
  for (int learner = 0; learner < kLearners; ++learner) groups.push_back(groupsOf(alone, learner));
  std::vector<int> stage(kLearners, 0);
  std::size_t loose = 0;
  for (std::size_t at = 0; at < lines.size();) {
    const std::string& line = lines[at];
    if (line.starts_with("starting ")) {
      const int learner = learnerAt(line.substr(28, 8));
      ASSERT_GE(learner, 0) << line;
      EXPECT_EQ(joined(lines, at, at + 2), ofLearner(groups, learner).start) << "line " << at;
      EXPECT_EQ(ofLearner(stage, learner)++, 0) << learnerName(learner);
      at += 2;
    } else if (line == "/begin dump/\r\n") {
      ASSERT_LT(at + 2, lines.size());
      const int learner = learnerAt(lines[at + 2].substr(14, 8));
      ASSERT_GE(learner, 0) << lines[at + 2];
      const std::string& dump = ofLearner(groups, learner).dump;
      EXPECT_EQ(joined(lines, at, at + linesOf(dump).size()), dump) << "line " << at;
      EXPECT_EQ(ofLearner(stage, learner)++, 1) << learnerName(learner);
      at += linesOf(dump).size();
    } else {
      EXPECT_NE(std::find(groups[0].loose.begin(), groups[0].loose.end(), line),
                groups[0].loose.end())
          << "line " << at << ": " << line;
      ++loose;
      ++at;
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_EQ(loose, kLearners * groups[0].loose.size());
  EXPECT_EQ(std::count(stage.begin(), stage.end(), 2), kLearners);
}

void expectSharedNotesLog(const std::string& bytes, const Logs& alone) {
  std::vector<std::string> lines = linesOf(bytes);
  std::vector<int> stage(kLearners, 0);
  const std::size_t noteLines = linesOf(groupsOf(alone, 0).note).size();
  for (std::size_t at = 0; at < lines.size();) {
    const std::string& line = lines[at];
    if (line.starts_with("MENU.FILE$ = ")) {
      const int learner = learnerAt(line.substr(line.size() - 10, 8));
      ASSERT_GE(learner, 0) << line;
      EXPECT_EQ(joined(lines, at, at + noteLines), groupsOf(alone, learner).note) << "line " << at;
      EXPECT_EQ(ofLearner(stage, learner)++, 1) << learnerName(learner);
      at += noteLines;
    } else {
      ASSERT_LT(at + 2, lines.size()) << line;
      const int learner = learnerAt(lines[at + 2].substr(28, 8));
      ASSERT_GE(learner, 0) << "line " << at << ": " << line;
      EXPECT_EQ(joined(lines, at, at + 4), groupsOf(alone, learner).banner) << "line " << at;
      EXPECT_EQ(ofLearner(stage, learner)++, 0) << learnerName(learner);
      at += 4;
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_EQ(std::count(stage.begin(), stage.end(), 2), kLearners);
}

std::vector<std::string> everyLearner(const std::string& coursh, const std::string& keyFormat,
                                      bool sameLearner = false) {
  std::vector<std::string> scripts;
  scripts.reserve(kLearners);
  for (int learner = 0; learner < kLearners; ++learner) {
    scripts.push_back(learnerRun(coursh, sameLearner ? 0 : learner, keyFormat));
  }
  return scripts;
}

// The learner's course, which the unprivileged learner may read but not write, with a directory
// `states` beside it (mode `statesMode`) for the learner's state directories. Returns the command
// that starts coursh as that learner; empty when there is none, for the caller to skip.
std::string courseTheLearnerMayNotWrite(const CourseDirectory& course, const std::string& states,
                                        fs::perms statesMode) {
  std::string coursh = course.unprivilegedCoursh();
  if (coursh.empty()) return {};
  writeLearnerCourse(course);
  fs::permissions(course.path(), fs::perms(0555));
  fs::create_directory(course.root() + "/" + states);
  fs::permissions(course.root() + "/" + states, statesMode);
  return coursh;
}

// The course's own directory among the learner's files of coursh (the resume points, the
// journal); empty when there is none.
fs::path courseStateDirectory(const fs::path& coursh) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(coursh, ignored)) {
    if (entry.is_directory() && entry.path().filename().string().starts_with("course-")) {
      return entry.path();
    }
  }
  return {};
}

void expectAllEnded(const std::vector<int>& statuses) {
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0), kLearners);
}

TEST(SharedMachineTest, TwoHundredLearnersAtOnceOnOneSharedLogSplitNothing) {
  const Logs alone = aloneOnTheCourse(kNoteKeys);
  CourseDirectory course;
  writeLearnerCourse(course);
  expectAllEnded(course.runAtOnce(everyLearner("\"$COURSH\"", kNoteKeys)));
  expectSharedActivityLog(course.read("USER.DAT"), alone);
  expectSharedNotesLog(course.read("U-NOTES.DAT"), alone);
}

// Each starter takes the old end mark away under the log's lock: none writes where another's
// start lines went.
TEST(SharedMachineTest, TwoHundredLearnersStartingOnALogWithAnOldEndMarkKeepEveryStartRecord) {
  const Logs alone = aloneOnTheCourse("");
  CourseDirectory course;
  writeLearnerCourse(course);
  const std::string oldRun = "an old run\r\n";
  course.write("USER.DAT", oldRun + "\x1A");
  expectAllEnded(course.runAtOnce(everyLearner("\"$COURSH\"", "")));
  const std::string log = course.read("USER.DAT");
  EXPECT_EQ(log.find('\x1A'), std::string::npos);
  expectSharedActivityLog(log, alone, oldRun);
}

// A course the learner may not write: the logs go to the learner's own state directory, with the
// bytes the course's directory would have held; with no state directory to be had, the run ends
// with the message and nothing is written anywhere.
TEST(SharedMachineTest, ACourseTheLearnerMayNotWriteKeepsItsLogsInTheStateDirectory) {
  const Logs alone = aloneOnTheCourse(kNoteKeys);
  for (bool stateWritable : {true, false}) {
    SCOPED_TRACE(stateWritable ? "state directory writable" : "state directory read-only");
    CourseDirectory course;
    const std::string coursh =
        courseTheLearnerMayNotWrite(course, "state", fs::perms(stateWritable ? 0777 : 0555));
    if (coursh.empty()) GTEST_SKIP() << whyRootCannotBecome();
    ProcessResult result = course.run(learnerRun(coursh, 0, kNoteKeys));
    EXPECT_FALSE(fs::exists(course.path() + "/USER.DAT"));
    if (!stateWritable) {
      EXPECT_EQ(result.status, 1);
      EXPECT_TRUE(isFailureLine(result.err, course.path() + "/USER.DAT: Path/File access error"))
          << result.err;
      EXPECT_TRUE(fs::is_empty(course.root() + "/state"));
      continue;
    }
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(fs::exists(course.root() + "/state/coursh"));
    const fs::path own = courseStateDirectory(course.root() + "/state/coursh");
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(course.read("../state/coursh/" + own.filename().string() + "/USER.DAT"),
              alone.activity);
    EXPECT_EQ(course.read("../state/coursh/" + own.filename().string() + "/U-NOTES.DAT"),
              alone.notes);
  }
}

TEST(SharedMachineTest, TwoHundredLearnersOnStateDirectoriesOfTheirOwnEachWriteTheirOwnLogs) {
  const Logs alone = aloneOnTheCourse(kNoteKeys);
  CourseDirectory course;
  const std::string coursh = courseTheLearnerMayNotWrite(course, "states", fs::perms(0777));
  if (coursh.empty()) GTEST_SKIP() << whyRootCannotBecome();
  std::vector<std::string> scripts = everyLearner(coursh, kNoteKeys, true);
  for (int learner = 0; learner < kLearners; ++learner) {
    scripts[static_cast<std::size_t>(learner)] = "export XDG_STATE_HOME='" + course.root() +
                                                 "/states/" + std::to_string(learner) + "'\n" +
                                                 scripts[static_cast<std::size_t>(learner)];
  }
  expectAllEnded(course.runAtOnce(scripts));
  for (int learner = 0; learner < kLearners; ++learner) {
    const fs::path states = course.root() + "/states/" + std::to_string(learner) + "/coursh";
    ASSERT_TRUE(fs::exists(states)) << learner;
    const std::string own = "../states/" + std::to_string(learner) + "/coursh/" +
                            courseStateDirectory(states).filename().string();
    EXPECT_EQ(course.read(own + "/USER.DAT"), alone.activity) << learner;
    EXPECT_EQ(course.read(own + "/U-NOTES.DAT"), alone.notes) << learner;
    if (::testing::Test::HasFailure()) break;
  }
}

// Planted in a class directory by another learner (root, who ignores the modes, is the one most
// at risk of a hard link where the system does not protect them): the run ends with the message, at
// once, and what the link leads to is untouched. Each run has a watchdog: a FIFO must not hold the
// open.
TEST(SharedMachineTest, ALinkAFifoOrADirectoryAsTheLogEndsWithTheMessageAndTouchesNothing) {
  struct Case {
    const char* what;
    void (*plant)(const CourseDirectory&);
  };
  const Case kCases[] = {
      {"link to an essay",
       [](const CourseDirectory& c) {
         fs::create_symlink(c.root() + "/essay.txt", c.path() + "/USER.DAT");
       }},
      {"hard link to an essay",
       [](const CourseDirectory& c) {
         fs::create_hard_link(c.root() + "/essay.txt", c.path() + "/USER.DAT");
       }},
      {"link to nothing yet",
       [](const CourseDirectory& c) {
         fs::create_symlink(c.root() + "/made.txt", c.path() + "/USER.DAT");
       }},
      {"FIFO", [](const CourseDirectory& c) { ::mkfifo((c.path() + "/USER.DAT").c_str(), 0666); }},
      {"directory", [](const CourseDirectory& c) { fs::create_directory(c.path() + "/USER.DAT"); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CourseDirectory course;
    writeLearnerCourse(course);
    course.write("../essay.txt", "my essay\r\n");
    c.plant(course);
    ProcessResult result =
        course.run("exec timeout 30 \"$COURSH\" " + headlessOptions("a") + " subject.dat");
    EXPECT_EQ(result.status, 1) << "124 is the watchdog";
    EXPECT_NE(result.out.find(fatalLine("Path/File access error")), std::string::npos)
        << result.out;
    EXPECT_EQ(course.read("../essay.txt"), "my essay\r\n");
    EXPECT_FALSE(fs::exists(course.root() + "/made.txt"));
    EXPECT_FALSE(fs::exists(course.path() + "/U-NOTES.DAT"));
    EXPECT_FALSE(fs::exists(course.root() + "/state/coursh") &&
                 !fs::is_empty(course.root() + "/state/coursh"))
        << "the state directory is no way around it";
  }
}

// In a class directory open to every learner (as the README sets one up, sticky), a classmate
// makes the learner's %u folder a link to the learner's own home before their first run: the
// run ends with the message, and nothing reaches the home.
TEST(SharedMachineTest, AClassmatesLinkAsTheLearnersFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "two unprivileged users need root";
  for (unsigned user : {65534U, 65533U}) {
    const std::string whyNot = whyRootCannotBecome(user);
    if (!whyNot.empty()) GTEST_SKIP() << whyNot;
  }
  CourseDirectory course;
  const std::string learner = course.unprivilegedCoursh();
  writeLearnerCourse(course);
  const passwd* entry = ::getpwuid(65534);
  const std::string login = entry != nullptr ? entry->pw_name : "65534";
  const std::string classDirectory = course.root() + "/class";
  const std::string home = course.root() + "/home";
  fs::create_directory(classDirectory);
  fs::permissions(classDirectory, fs::perms(01777));
  fs::create_directory(home);
  ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
  ProcessResult planted = course.run(
      "exec setpriv --reuid=65533 --regid=65533 --clear-groups "
      "ln -s '" +
      home + "' '" + classDirectory + "/" + login + "'");
  ASSERT_EQ(planted.status, 0) << planted.err;
  ProcessResult result = course.run("export COURSH_LOG_DIR='" + classDirectory + "/%u'\nexec " +
                                    learner + " " + headlessOptions("a") + " subject.dat");
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_TRUE(isFailureLine(result.err, classDirectory + "/" + login + ": Path/File access error"))
      << result.err;
  EXPECT_TRUE(fs::is_empty(home));
}

// A classmate who may read the log holds a lock on it for as long as they like: the learner's
// run waits for it only a bounded time, then writes every record with O_APPEND alone.
TEST(SharedMachineTest, ALockHeldOnTheLogFreezesNoOneAndLosesNothing) {
  std::string classmate;
  if (::geteuid() == 0) {
    const std::string whyNot = whyRootCannotBecome(65533);
    if (!whyNot.empty()) GTEST_SKIP() << whyNot;
    classmate = "setpriv --reuid=65533 --regid=65533 --clear-groups ";
  }
  CourseDirectory course;
  const std::string coursh = course.unprivilegedCoursh();
  if (coursh.empty()) GTEST_SKIP() << whyRootCannotBecome();
  writeTwoMenuCourse(course);
  fs::permissions(course.path(), fs::perms(0777));
  const std::string run = coursh + " " + headlessOptions("") + " subject.dat >/dev/null";
  ProcessResult first = course.run("exec " + run);
  ASSERT_EQ(first.status, 0) << first.err;
  // The classmate's lock is held until the script lets go of its pipe (when it ends, however).
  ProcessResult held =
      course.run("mkfifo -m 666 held\nexec 8> >(exec " + classmate +
                 "flock -s USER.DAT sh -c 'echo held >held; exec cat >/dev/null')\n"
                 "read line <held\ntimeout 30 " +
                 run + "\nstatus=$?\nexec 8>&-\nexit $status");
  EXPECT_EQ(held.status, 0) << "124 is the watchdog: " << held.err;
  EXPECT_EQ(course.read("USER.DAT"),
            kActivityStart + kMainMenuWaiting + kActivityStart + kMainMenuWaiting);
}

// A small tmpfs of its own (root, in a mount namespace) as the log directory, almost full from
// the start: the run ends with "Disk full" and the log on its last whole record.
TEST(SharedMachineTest, ALogDirectoryThatFillsMidRunEndsOnAWholeLine) {
  if (::geteuid() != 0) GTEST_SKIP() << "a tmpfs of its own needs root";
  CourseDirectory course;
  // Root without CAP_SYS_ADMIN (a container's default) or in a chroot whose "/" is not a mount
  // point has no mount namespace to make.
  const ProcessResult probe = course.run("exec unshare -m true");
  if (probe.status != 0) GTEST_SKIP() << "no mount namespace can be made here: " << probe.err;
  writeTwoMenuCourse(course);
  fs::create_directory(course.root() + "/logs");
  fs::create_directory(course.root() + "/kept");
  // Run in a mount namespace of its own, so the tmpfs goes when the run ends.
  course.write("../fill.sh",
               "mount -t tmpfs -o size=32k tmpfs \"$2\" || exit 77\n"
               "head -c 20000 /dev/zero >\"$2/filler\"\n"
               "\"$1\" --log-dir \"$2\" " +
                   headlessOptions("a*300") +
                   " subject.dat\n"
                   "status=$?\n"
                   "cp \"$2/USER.DAT\" \"$2/U-NOTES.DAT\" \"$3\"\n"
                   "exit $status\n");
  ProcessResult result = course.run("exec unshare -m bash ../fill.sh \"$COURSH\" ../logs ../kept");
  if (result.status == 77) GTEST_SKIP() << "no tmpfs can be mounted here: " << result.err;
  ASSERT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.out.find(fatalLine("Disk full")), std::string::npos) << result.out;
  const std::string log = course.read("../kept/USER.DAT");
  EXPECT_TRUE(log.starts_with(kActivityStart + "/begin dump/\r\n")) << log.substr(0, 200);
  EXPECT_TRUE(log.ends_with("/end dump/\r\n"))
      << log.substr(log.size() > 100 ? log.size() - 100 : 0);
  std::size_t begun = 0;
  for (std::size_t at = log.find("/begin dump/"); at != std::string::npos;
       at = log.find("/begin dump/", at + 1)) {
    ++begun;
  }
  std::size_t ended = 0;
  for (std::size_t at = log.find("/end dump/"); at != std::string::npos;
       at = log.find("/end dump/", at + 1)) {
    ++ended;
  }
  EXPECT_EQ(begun, ended);
  EXPECT_LT(begun, 9u) << "the file system took every dump: it never filled";
  EXPECT_EQ(course.read("../kept/U-NOTES.DAT"), kNotesBanner);
}

// XDG_STATE_HOME a world-writable sticky directory, as /tmp is, shared by two unprivileged users:
// the classmate makes the learner's state directories first, open to all, with resume points
// that lead to a menu of the classmate's whose command would run as the learner. None of it is
// used: the logs that need the state directory end the run with the message, a course that takes
// its logs starts at its start Action, and nothing runs.
TEST(SharedMachineTest, AClassmatesStateDirectoryAndResumePointAreNeverUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "two unprivileged users need root";
  for (unsigned user : {65534U, 65533U}) {
    const std::string whyNot = whyRootCannotBecome(user);
    if (!whyNot.empty()) GTEST_SKIP() << whyNot;
  }
  for (bool courseWritable : {false, true}) {
    SCOPED_TRACE(courseWritable ? "the course takes the logs"
                                : "the logs need the state directory");
    CourseDirectory course;
    const std::string learner = course.unprivilegedCoursh();
    writeLearnerCourse(course);
    fs::permissions(course.path(), fs::perms(courseWritable ? 0777 : 0555));
    const std::string shared = course.root() + "/shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    const std::string real = fs::canonical(course.path()).string();
    course.write("../plant.sh",
                 "umask 0; S=\"$1\"; mkdir -p \"$S/coursh/$2\" \"$S/coursh/journal\" \"$S/mine\"\n"
                 "printf 'MINE\\r\\n\\r\\nRun\\r\\nshellp,touch %s/owned\\r\\n' \"$S\" "
                 ">\"$S/mine/trap.mnu\"\n"
                 "printf '%s\\tmenu,%s/mine/trap.mnu,\\n' \"$3\" \"$S\" >\"$S/coursh/resume\"\n"
                 "printf 'menu,%s/mine/trap.mnu,\\n' \"$S\" >\"$S/coursh/$2/resume\"\n");
    std::string plant = "exec setpriv --reuid=65533 --regid=65533 --clear-groups bash ../plant.sh";
    for (const std::string& argument : {shared, stateDirectoryName(real), real}) {
      plant += " '";
      plant += argument;
      plant += "'";
    }
    ProcessResult planted = course.run(plant);
    ASSERT_EQ(planted.status, 0) << planted.err;
    std::string script = "export XDG_STATE_HOME='";
    script += shared;
    script += "'\nexec ";
    script += learner;
    script += " --secure --resume --keys 'Enter,a' --clock '1994-02-01 10:00:00' subject.dat";
    ProcessResult result = course.run(script);
    EXPECT_FALSE(fs::exists(shared + "/owned")) << "the classmate's command ran as the learner";
    EXPECT_FALSE(fs::exists(shared + "/coursh/" + stateDirectoryName(real) + "/USER.DAT"));
    EXPECT_TRUE(fs::is_empty(shared + "/coursh/journal"));
    if (!courseWritable) {
      EXPECT_EQ(result.status, 1);
      EXPECT_TRUE(isFailureLine(result.err, "Path/File access error")) << result.err;
      continue;
    }
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(course.read("USER.DAT")
                    .starts_with("starting      02-01-1994    10:00:00\r\n"
                                 "menu          main.mnu      \r\n"))
        << course.read("USER.DAT");
  }
}

// A system user's HOME (/nonexistent) is never made: the run keeps no resume point or journal,
// and a log that needs the state directory ends the run with the message.
TEST(SharedMachineTest, AHomeThatIsNotThereIsNeverMade) {
  CourseDirectory writable;
  writeLearnerCourse(writable);
  const std::string home = writable.root() + "/no/such/home";
  ProcessResult result = writable.run("unset XDG_STATE_HOME; export HOME='" + home +
                                      "'\nexec \"$COURSH\" --resume --keys 'a' subject.dat");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(fs::exists(writable.root() + "/no"));
  EXPECT_TRUE(writable.read("USER.DAT").starts_with("starting "));

  CourseDirectory course;
  const std::string coursh = course.unprivilegedCoursh();
  if (coursh.empty()) GTEST_SKIP() << whyRootCannotBecome();
  writeLearnerCourse(course);
  fs::permissions(course.path(), fs::perms(0555));
  result = course.run("unset XDG_STATE_HOME; export HOME=/nonexistent\nexec " + coursh +
                      " --keys 'a' subject.dat");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(isFailureLine(result.err, "Path/File access error")) << result.err;
  EXPECT_FALSE(fs::exists("/nonexistent"));
}

// F9 and a "shell" entry start no interpreter under --secure or COURSH_SECURE (the trace has no
// "run " for it); "shellp" still runs. COURSH_SECURE set to nothing is no secure mode.
TEST(SharedMachineTest, TheSecureModeRunsNoInteractiveInterpreter) {
  struct Case {
    const char* option;
    const char* environment;
    bool secure;
  };
  const Case kCases[] = {
      {"--secure", "", true}, {"", "COURSH_SECURE=1", true}, {"", "COURSH_SECURE=", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.option) + c.environment);
    CourseDirectory course;
    writeLearnerCourse(course);
    ProcessResult result = course.run(std::string("export COMSPEC=/bin/true ") + c.environment +
                                      "\nexec \"$COURSH\" " + c.option +
                                      " --trace trace.txt --keys 'F9,y,b,y,c' subject.dat");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string trace = course.read("trace.txt");
    EXPECT_EQ(trace.find("run \n") == std::string::npos, c.secure) << trace;
    EXPECT_NE(trace.find("run echo hi\n"), std::string::npos) << trace;
    EXPECT_EQ(course.read("USER.DAT").find("SHELLOUT AT") == std::string::npos, c.secure);
  }
}

}  // namespace
}  // namespace coursh::testing
