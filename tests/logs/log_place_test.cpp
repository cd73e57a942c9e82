// Where the logs go, in a whole start-up: the state directory's name and where the environment
// puts it, a log directory made with its parents, the course's own directory, and a planted link
// that is refused rather than bypassed. The refusals only an unprivileged learner meets are in
// tests/faults/shared_machine_test.cpp.
#include "logs/log_place.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "startup/start_up.h"
#include "support/failure_of.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

TEST(LogPlaceTest, Fnv1aAndTheNameOfTheStateDirectory) {
  struct Case {
    std::string_view bytes;
    std::uint32_t hash;
  };
  constexpr Case kCases[] = {
      {"", 0x811c9dc5U}, {"a", 0xe40c292cU}, {"foobar", 0xbf9cf968U}, {"/", 0x2a0c975eU}};
  for (const Case& c : kCases) EXPECT_EQ(fnv1a32(c.bytes), c.hash) << c.bytes;
  struct NameCase {
    std::string_view realPath;
    std::string_view name;
  };
  constexpr NameCase kNames[] = {
      {"/usr/share/coursh/demo", "demo-cd46c1cb"},
      {"/srv/course10", "course10-0b8618f8"},  // eight digits, the leading zero kept
      {"/srv/a b,c+", "a b,c+-992a4759"},
      {"/", "-2a0c975e"},
  };
  for (const NameCase& c : kNames) EXPECT_EQ(stateDirectoryName(c.realPath), c.name);
  // Two courses of one name never share a directory.
  EXPECT_NE(stateDirectoryName("/one/sky"), stateDirectoryName("/two/sky"));
}

// A home that is not there is never made: a system user (HOME=/nonexistent) keeps no state.
TEST(LogPlaceTest, TheStateDirectoryComesFromTheEnvironment) {
  struct Case {
    const char* stateHome;  // nullptr: unset
    const char* home;       // under the test's directory; "/" alone for /nonexistent
    std::string expected;   // under it, coursh/NAME; "~" for HOME's own; empty: none
  };
  const Case kCases[] = {
      {"/var/state", "ann", "/var/state"},
      {"relative/state", "ann", "~/.local/state"},
      {"", "ann/", "~/.local/state"},
      {nullptr, "ann", "~/.local/state"},
      {nullptr, nullptr, ""},
      {nullptr, "/", ""},
      {"/var/state", "/", "/var/state"},
  };
  for (const Case& c : kCases) {
    TestProgram test;
    fs::create_directory(test.directory() + "/ann");
    const std::string home = c.home == nullptr            ? ""
                             : std::string(c.home) == "/" ? "/nonexistent"
                                                          : test.directory() + "/" + c.home;
    if (c.stateHome != nullptr)
      test.system.setEnvironmentEntry(std::string("XDG_STATE_HOME=") + c.stateHome);
    if (c.home != nullptr) test.system.setEnvironmentEntry("HOME=" + home);
    findStateDirectory(test.program);
    const std::string course = fs::canonical(test.directory()).string();
    std::string expected = c.expected;
    if (expected.starts_with("~")) expected = test.directory() + "/ann" + expected.substr(1);
    const std::string root = expected.empty() ? "" : expected + "/coursh";
    EXPECT_EQ(test.program.state.stateRoot, root) << c.expected;
    EXPECT_EQ(test.program.state.stateDirectory,
              root.empty() ? "" : root + "/" + stateDirectoryName(course))
        << c.expected;
  }
  EXPECT_FALSE(fs::exists("/nonexistent"));
}

TEST(LogPlaceTest, PercentUNamesTheLearnerAndPercentPercentAPercentSign) {
  struct Case {
    std::string_view pattern;
    std::string_view expanded;
  };
  constexpr Case kCases[] = {
      {"/srv/class/%u", "/srv/class/cgalice"},
      {"/srv/%u/logs/%u", "/srv/cgalice/logs/cgalice"},
      {"/srv/100%%/%u", "/srv/100%/cgalice"},
      {"/srv/%%u", "/srv/%u"},  // a percent sign, then the letter
      {"/srv/50%", "/srv/50%"},
      {"/srv/%x%", "/srv/%x%"},
      {"/srv/class", "/srv/class"},
  };
  for (const Case& c : kCases) EXPECT_EQ(expandLogDirectory(c.pattern, "cgalice"), c.expanded);
}

class LogPlaceStartTest : public ::testing::Test {
 protected:
  LogPlaceStartTest() {
    test.writeFile("course/subject.dat", "start menu main.mnu\r\n");
    test.system.setEnvironmentEntry("XDG_STATE_HOME=" + test.directory() + "/state");
  }
  void start() {
    fs::current_path(test.directory() + "/course");
    startUp(test.program);
    test.files.closeAll();
  }
  std::string stateDirectory() const {
    return test.directory() + "/state/coursh/" +
           stateDirectoryName(fs::canonical(test.directory() + "/course").string());
  }

  TestProgram test;
};

TEST_F(LogPlaceStartTest, TheCourseDirectoryKeepsItsLogsWhenItCan) {
  start();
  // Made only when a log must go there.
  EXPECT_FALSE(fs::exists(stateDirectory()));
  const ProgramState& state = test.program.state;
  const std::string course = fs::canonical(test.directory() + "/course").string();
  EXPECT_EQ(state.activityLogPath, course + "/USER.DAT");
  EXPECT_EQ(state.notesLogPath, course + "/U-NOTES.DAT");
  EXPECT_EQ(state.stateDirectory, stateDirectory());
  EXPECT_TRUE(test.fileExists("course/USER.DAT") && test.fileExists("course/U-NOTES.DAT"));
}

TEST_F(LogPlaceStartTest, ALogDirectoryIsMadeWithItsParentsAndFindsItsLogsWhateverTheirCase) {
  const std::string logs = test.directory() + "/class logs/sky+1";
  test.writeFile("class logs/sky+1/user.dat", "earlier\r\n");
  fs::remove(logs + "/user.dat");
  test.program.state.options.logDirectory = logs + "/new/deeper";
  start();
  EXPECT_EQ(test.program.state.activityLogPath, logs + "/new/deeper/USER.DAT");
  EXPECT_TRUE(test.readFile("class logs/sky+1/new/deeper/USER.DAT").starts_with("starting "));
  EXPECT_FALSE(test.fileExists("course/USER.DAT"));

  test.writeFile("class logs/sky+1/user.dat", "earlier\r\n");
  test.program.state.options.logDirectory = logs;
  start();
  EXPECT_EQ(test.program.state.notesLogPath, logs + "/U-NOTES.DAT");
  EXPECT_EQ(test.program.state.activityLogPath, logs + "/user.dat");
  EXPECT_TRUE(test.readFile("class logs/sky+1/user.dat").starts_with("earlier\r\nstarting "));
}

// "%u": a folder of the learner's own, made on first use; one made beforehand by someone else is
// refused, as it would hand them the learner's records.
TEST_F(LogPlaceStartTest, PercentUGivesTheLearnerAFolderOfTheirOwn) {
  const passwd* self = ::getpwuid(::getuid());
  ASSERT_NE(self, nullptr);
  const std::string login = self->pw_name;
  test.program.state.options.logDirectory = test.directory() + "/class/%u";
  start();
  EXPECT_EQ(test.program.state.activityLogPath, test.directory() + "/class/" + login + "/USER.DAT");
  EXPECT_TRUE(test.readFile("class/" + login + "/USER.DAT").starts_with("starting "));
  if (::getuid() != 0) GTEST_SKIP() << "a folder of another owner needs root to make";
  const std::string planted = test.directory() + "/class/" + login;
  fs::remove_all(planted);
  fs::create_directories(planted);
  // A container's root may lack CAP_CHOWN, and a user namespace may not map the user.
  if (::chown(planted.c_str(), 65534, 65534) != 0) {
    GTEST_SKIP() << "root cannot give a folder to the user 65534 here: " << std::strerror(errno);
  }
  EXPECT_EQ(failureOf([&] { start(); }), kPathFileAccessError);
  EXPECT_FALSE(fs::exists(planted + "/USER.DAT"));
}

// Another learner's link in a shared directory: the run ends with the message, the target is
// untouched, and the state directory is no way around it.
TEST_F(LogPlaceStartTest, ALinkAsALogIsRefusedAndNotBypassed) {
  test.writeFile("essay.txt", "my essay\r\n");
  ASSERT_EQ(::symlink((test.directory() + "/essay.txt").c_str(),
                      (test.directory() + "/course/USER.DAT").c_str()),
            0);
  EXPECT_EQ(failureOf([&] { start(); }), kPathFileAccessError);
  EXPECT_EQ(test.readFile("essay.txt"), "my essay\r\n");
  EXPECT_FALSE(fs::exists(stateDirectory() + "/USER.DAT"));
}

}  // namespace
}  // namespace coursh::testing
