// The resume point: kept in the learner's one resume file when the menu shown changes, taken by
// --resume when its menu file is still there inside the course, and named by the start records
// like any start.
#include "logs/resume_point.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

  std::string resumeFile() const { return test.directory() + "/state/coursh/resume"; }
  std::string course() const { return fs::canonical(test.directory()).string(); }

  TestProgram test;
};

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ResumePointTest, KeptInTheLearnersOneResumeFileWhenTheMenuShownChanges) {
  Course course;
  TestProgram& test = course.test;
  course.run("a,a", false);
  EXPECT_EQ(bytesOf(course.resumeFile()), course.course() + "\tmenu,third.mnu,third.jmp\n");
  struct stat info {};
  ASSERT_EQ(::stat((test.directory() + "/state/coursh").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(course.resumeFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The logs stay in the course's directory, and no directory is made for the course.
  EXPECT_TRUE(test.fileExists("USER.DAT"));
  EXPECT_FALSE(fs::exists(test.program.state.stateDirectory));

  // A rewrite trades the file's name with the spare's: the old points are the spare's now.
  course.run("", true);
  course.run("a", true);
  EXPECT_EQ(bytesOf(course.resumeFile()), course.course() + "\tmenu,main.mnu,\n");
  EXPECT_EQ(bytesOf(course.resumeFile() + ".spare"),
            course.course() + "\tmenu,third.mnu,third.jmp\n");
  // The same menu shown again, in this run or the next, writes nothing: a rewrite would have
  // given the name the spare's inode.
  ASSERT_EQ(::stat(course.resumeFile().c_str(), &info), 0);
  const ino_t again = info.st_ino;
  course.run("", true);
  ASSERT_EQ(::stat(course.resumeFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_ino, again);
  ASSERT_EQ(::stat((course.resumeFile() + ".spare").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A spare that is not the learner's own (a link planted in its place) is never written through:
// the points are replaced whole instead, and the file the link names stays as it was.
TEST(ResumePointTest, ASpareThatIsNotTheLearnersOwnIsNotWrittenThrough) {
  Course course;
  course.run("a", false);
  const std::string elsewhere = course.test.directory() + "/elsewhere";
  std::ofstream(elsewhere) << "kept\n";
  fs::remove(course.resumeFile() + ".spare");
  fs::create_symlink(elsewhere, course.resumeFile() + ".spare");
  course.run("a", true);
  EXPECT_EQ(bytesOf(course.resumeFile()), course.course() + "\tmenu,third.mnu,third.jmp\n");
  EXPECT_EQ(bytesOf(elsewhere), "kept\n");
  EXPECT_TRUE(fs::is_symlink(course.resumeFile() + ".spare"));
}

// One line per course, the newest first, no more than 100; a line of another course is kept.
TEST(ResumePointTest, OneFileKeepsTheHundredCoursesSeenLast) {
  Course course;
  std::string others;
  for (int i = 0; i < 120; ++i) others += "/srv/course" + std::to_string(i) + "\tmenu,m.mnu,\n";
  fs::create_directories(course.test.directory() + "/state/coursh");
  fs::permissions(course.test.directory() + "/state/coursh", fs::perms(0700));
  std::ofstream(course.resumeFile(), std::ios::binary) << others;
  fs::permissions(course.resumeFile(), fs::perms(0600));
  course.run("a", false);
  const std::string bytes = bytesOf(course.resumeFile());
  std::size_t lines = 0;
  for (char c : bytes) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 100u);
  EXPECT_TRUE(bytes.starts_with(course.course() + "\tmenu,second.mnu,\n/srv/course0\t")) << bytes;
  EXPECT_NE(bytes.find("/srv/course98\t"), std::string::npos);
  EXPECT_EQ(bytes.find("/srv/course99\t"), std::string::npos);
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
      {"a resume file others may write", true,
       [](Course& t) { fs::permissions(t.resumeFile(), fs::perms(0622)); }, main},
      {"a resume folder others may write", true,
       [](Course& t) { fs::permissions(t.test.directory() + "/state/coursh", fs::perms(0777)); },
       main},
      {"a menu outside the course", true,
       [](Course& t) {
         t.test.writeFile("../elsewhere.mnu", "ELSEWHERE\r\n\r\nRun\r\nshellp,id\r\n");
         std::ofstream(t.resumeFile())
             << t.course() << "\tmenu," << t.test.directory() << "/../elsewhere.mnu,\n";
       },
       main},
      {"a menu that is a link out of the course", true,
       [](Course& t) {
         t.test.writeFile("../elsewhere.mnu", "ELSEWHERE\r\n\r\nRun\r\nshellp,id\r\n");
         fs::create_symlink(t.test.directory() + "/../elsewhere.mnu",
                            t.test.directory() + "/link.mnu");
         std::ofstream(t.resumeFile()) << t.course() << "\tmenu,link.mnu,\n";
       },
       main},
      {"a NUL byte in the resume line", true,
       [](Course& t) {
         std::ofstream(t.resumeFile()) << t.course() << std::string("\tmenu,third.mnu\0x,\n", 19);
       },
       main},
      // The menu last seen has a line end in its line: no older point may stand for it.
      {"a menu seen last whose line holds a line end", true,
       [](Course& t) {
         t.test.writeFile("third.mnu", "THIRD\r\n\r\nBack\r\nmenu,main.mnu,a\nb\r\n");
         t.run("a", true);
       },
       main},
      {"a menu in a folder of the course",
       true,
       [](Course& t) {
         t.test.writeFile("part/inner.mnu", "INNER\r\n\r\nBack\r\nmenu,main.mnu\r\n");
         std::ofstream(t.resumeFile()) << t.course() << "\tmenu,part/inner.mnu,\n";
       },
       {"menu", "part/inner.mnu", ""}},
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
    const std::string startAction =
        c.started.file == "main.mnu"    ? "menu          main.mnu      \r\n"
        : c.started.file == "third.mnu" ? "menu          third.mnu     third.jmp\r\n"
                                        : "menu          part/inner.mnu";
    EXPECT_EQ(secondStart.substr(secondStart.find("\r\n") + 2, startAction.size()), startAction);
  }
}

}  // namespace
}  // namespace coursh::testing
