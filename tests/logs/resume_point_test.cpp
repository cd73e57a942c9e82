// The resume point: kept at every menu reading in the learner's state directory, taken by
// --resume when its menu file is still there, and named by the start records like any start.
#include "logs/resume_point.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "logs/log_place.h"
#include "startup/start_up.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

// A course of three menus, each leading to the next, and the learner's runs of it.
struct Course {
  Course() {
    test.writeFile("SUBJECT.DAT", "start menu main.mnu\r\n");
    test.writeFile("main.mnu", "MAIN\r\n\r\nOn\r\nmenu,second.mnu\r\n");
    test.writeFile("second.mnu", "SECOND\r\n\r\nOn\r\nmenu,third.mnu,third.jmp\r\n");
    test.writeFile("third.mnu", "THIRD\r\n\r\nBack\r\nmenu,main.mnu\r\n");
    test.system.setEnvironmentEntry("XDG_STATE_HOME=" + test.directory() + "/state");
  }

  // A run from start-up until the keys are used up.
  void run(const std::string& keyScript, bool resume) {
    test.addKeys(keys(keyScript));
    test.program.state.options.resume = resume;
    test.runUntilEnd([](Program& program) {
      startUp(program);
      runMainLoop(program);
    });
    test.files.closeAll();
  }

  std::string resumeFile() const { return test.program.state.stateDirectory + "/resume"; }

  TestProgram test;
};

TEST(ResumePointTest, KeptAtEveryMenuReadingInTheLearnersOwnDirectory) {
  Course course;
  TestProgram& test = course.test;
  course.run("a,a", false);
  EXPECT_EQ(test.program.state.stateDirectory,
            test.directory() + "/state/coursh/" +
                stateDirectoryName(fs::canonical(test.directory()).string()));
  std::ifstream in(course.resumeFile(), std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(line, "menu,third.mnu,third.jmp\n");
  struct stat info {};
  ASSERT_EQ(::stat(test.program.state.stateDirectory.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The logs stay in the course's directory; only the resume point is in the state directory.
  EXPECT_TRUE(test.fileExists("USER.DAT"));
  EXPECT_EQ(fs::directory_iterator(test.program.state.stateDirectory)->path().filename(), "resume");
}

TEST(ResumePointTest, ResumeStartsAtTheMenuLastSeenWhenItIsStillThere) {
  struct Case {
    const char* what;
    bool resume;
    // Done between the two runs.
    void (*meanwhile)(Course&);
    Action started;
  };
  const Action third = {"menu", "third.mnu", "third.jmp"};
  const Action main = {"menu", "main.mnu", ""};
  const Case kCases[] = {
      {"two menus down", true, [](Course&) {}, third},
      {"without --resume", false, [](Course&) {}, main},
      {"the menu file gone", true, [](Course& t) { fs::remove(t.test.directory() + "/third.mnu"); },
       main},
      {"no resume file", true, [](Course& t) { fs::remove(t.resumeFile()); }, main},
      {"a line of another kind", true,
       [](Course& t) { std::ofstream(t.resumeFile()) << "shellp,rm third.mnu\n"; }, main},
      {"a link as the resume file", true,
       [](Course& t) {
         fs::rename(t.resumeFile(), t.test.directory() + "/elsewhere");
         fs::create_symlink(t.test.directory() + "/elsewhere", t.resumeFile());
       },
       main},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Course fresh;
    fresh.run("a,a", false);
    c.meanwhile(fresh);
    fresh.run("", c.resume);
    EXPECT_EQ(fresh.test.program.state.trail[1].file, c.started.file);
    EXPECT_TRUE(fresh.test.runner.commands.empty());
    // The second run's start lines name what it started.
    const std::string log = fresh.test.readFile("USER.DAT");
    const std::string secondStart = log.substr(log.rfind("starting "));
    const std::string startAction = c.started.file == "main.mnu"
                                        ? "menu          main.mnu      \r\n"
                                        : "menu          third.mnu     third.jmp\r\n";
    EXPECT_EQ(secondStart.substr(secondStart.find("\r\n") + 2, startAction.size()), startAction);
  }
}

}  // namespace
}  // namespace coursh::testing
