// The report of a class, run as the teacher runs it: the logs of three learners, written by the
// program's own record writers and owned by three users, make one table in each form (the CSV
// loads into sqlite3, the JSON parses); a log the teacher may not read is named and the others
// reported; and the memory of a report does not grow with the size of the log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "logs/log_records.h"
#include "logs/trail.h"
#include "support/coursh_process.h"
#include "support/json_value.h"
#include "support/log_bytes.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

struct Learner {
  const char* name;
  uid_t uid;  // the owner of the log, when the test may give it away
  std::vector<int> answers;
};

// A user the system has no name for, shown by its number.
constexpr uid_t kNamelessUid = 54321;
constexpr uid_t kNobody = 65534;

// A run of a learner: a menu, a question answered with each letter given, and the quit entry.
std::string learnersLog(const std::vector<int>& answers) {
  TestProgram test;
  Program& program = test.program;
  program.files.openForAppending("USER.DAT", kActivityLogChannel);
  program.state.currentAction = {"menu", "main.mnu", ""};
  writeStartLines(program);
  auto record = [&](const Action& action) { recordTrail(program, action); };
  record({"menu", "main.mnu", ""});
  program.state.questionFile = "phases.qam";
  for (int answer : answers) {
    record({"qamc", "phases.qam", "phases.jmp"});
    writeAnswerRecord(program, answer);
    record({"qamc", std::string(kQuestionEndEntry), "phases.jmp"});
  }
  recordTrailEnd(program);
  program.files.closeAll();
  return test.readFile("USER.DAT");
}

std::string nameOf(uid_t uid) {
  const passwd* user = getpwuid(uid);
  return user != nullptr ? user->pw_name : std::to_string(uid);
}

class ClassReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(getpwuid(kNamelessUid), nullptr) << "the test wants a user id without a name";
    for (const Learner& learner : kLearners) {
      const std::string log = std::string("class/") + learner.name + "/USER.DAT";
      course_.write(log, learnersLog(learner.answers));
      // Only root may give a file away; otherwise every log is the teacher's own.
      uid_t owner = ::chown((course_.path() + "/" + log).c_str(), learner.uid, 0) == 0 ? learner.uid
                                                                                       : geteuid();
      owners_.push_back(nameOf(owner));
    }
  }

  ProcessResult report(const std::string& format) const {
    return course_.run(
        "exec \"$COURSH\" --report class/alice/USER.DAT class/bob/USER.DAT "
        "class/carol/USER.DAT --format " +
        format);
  }

  const Learner kLearners[3] = {
      {"alice", 0, {1, 2, 3}},
      {"bob", kNobody, {2}},
      {"carol", kNamelessUid, {4, 1}},
  };
  CourseDirectory course_;
  std::vector<std::string> owners_;
};

TEST_F(ClassReportTest, TheLogsOfThreeLearnersMakeOneTextReport) {
  ProcessResult text = report("text");
  ASSERT_EQ(text.status, 0) << text.err;
  std::size_t at = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string heading = std::string("Activity log class/") + kLearners[i].name +
                                "/USER.DAT, owner " + owners_[i] + "\n";
    std::size_t found = text.out.find(heading, at);
    ASSERT_NE(found, std::string::npos) << heading << text.out;
    at = found + heading.size();
  }
  EXPECT_NE(text.out.find("      phases.qam: A, B, C\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("      phases.qam: D, A\n"), std::string::npos) << text.out;
}

TEST_F(ClassReportTest, TheCsvLoadsIntoSqliteAndCountsEachLearnersAnswers) {
  ProcessResult csv = report("csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "sqlite3 is not installed (Debian package sqlite3): the CSV is not loaded";
  }
  course_.write("class.csv", csv.out);
  ProcessResult counted = course_.run(
      "sqlite3 :memory: '.import --csv class.csv report' "
      "\"SELECT log, owner, count(*) FROM report WHERE record = 'answer' GROUP BY log "
      "ORDER BY log\"");
  ASSERT_EQ(counted.status, 0) << counted.err;
  EXPECT_EQ(counted.out, "class/alice/USER.DAT|" + owners_[0] + "|3\n" + "class/bob/USER.DAT|" +
                             owners_[1] + "|1\n" + "class/carol/USER.DAT|" + owners_[2] + "|2\n");
  // Every row of every kind fits the one header: the table has the rows the CSV has.
  ProcessResult rows = course_.run(
      "sqlite3 :memory: '.import --csv class.csv report' \"SELECT count(*) FROM report\"");
  EXPECT_EQ(rows.out, std::to_string(std::count(csv.out.begin(), csv.out.end(), '\n') - 1) + "\n");
}

TEST_F(ClassReportTest, TheJsonIsOneDocumentOfTheThreeLogs) {
  ProcessResult json = report("json");
  ASSERT_EQ(json.status, 0) << json.err;
  JsonParse parse = parseJson(json.out);
  ASSERT_TRUE(parse.value) << parse.error << "\n" << json.out;
  const JsonValue& logs = (*parse.value)["logs"];
  ASSERT_EQ(logs.items.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const JsonValue& log = logs[i];
    EXPECT_EQ(log["log"].text, std::string("class/") + kLearners[i].name + "/USER.DAT");
    EXPECT_EQ(log["owner"].text, owners_[i]);
    ASSERT_EQ(log["runs"].items.size(), 1u);
    const JsonValue& answers = log["runs"][0]["answers"];
    ASSERT_EQ(answers.items.size(), 1u);
    EXPECT_EQ(answers[0]["selected"].items.size(), kLearners[i].answers.size());
    EXPECT_FALSE(log["runs"][0]["end"].isNull());
  }
}

TEST(ClassReportAccessTest, ALogTheTeacherMayNotReadIsNamedAndTheOthersReported) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the report as another, unprivileged user";
  CourseDirectory course;
  const std::string teacher = course.unprivilegedCoursh();
  if (teacher.empty()) GTEST_SKIP() << whyRootCannotBecome();
  course.write("alice/USER.DAT", "starting      02-01-1994    13:45:00\r\n");
  course.write("bob/USER.DAT", "starting      02-01-1994    13:45:00\r\n");
  // A home of mode 0700, as Debian makes them; the rest can be read by anyone.
  for (const std::string& dir : {course.root(), course.path(), course.path() + "/alice"}) {
    fs::permissions(dir, fs::perms(0755));
  }
  fs::permissions(course.path() + "/alice/USER.DAT", fs::perms(0644));
  fs::permissions(course.path() + "/bob", fs::perms(0700));
  ProcessResult run =
      course.run("exec " + teacher + " --report bob/USER.DAT alice/USER.DAT --format csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "coursh: cannot read the log 'bob/USER.DAT': Permission denied\n");
  EXPECT_NE(run.out.find("\nalice/USER.DAT,root,1,1,start,"), std::string::npos) << run.out;
}

// The peak resident set of one run of the report over `log`, in kB: wait4's figure for that child
// alone.
long reportPeakKb(const std::string& log, const char* format) {
  pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execl(COURSH_BINARY, COURSH_BINARY, "--report", log.c_str(), "--format", format,
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << format;
  return usage.ru_maxrss;
}

TEST(ReportMemoryTest, TheMemoryOfAReportDoesNotGrowWithTheLog) {
#ifdef COURSH_SANITIZED
  GTEST_SKIP() << "the sanitizers' allocators keep freed memory: the peak says nothing here";
#endif
  CourseDirectory course;
  // A small run that holds records: an answer and a final dump.
  const std::string run = startLines("13:45:00", "menu", "main.mnu") +
                          answerRecord("phases.qam", "B") +
                          dump({{"13:48:00", "menu", "main.mnu", ""}}, true);
  auto writeLog = [&](const std::string& name, int runs) {
    std::ofstream out(course.path() + "/" + name, std::ios::binary);
    for (int i = 0; i < runs; ++i) out << run;
    return course.path() + "/" + name;
  };
  const std::string tenth = writeLog("tenth.dat", 10000);
  const std::string whole = writeLog("whole.dat", 100000);
  constexpr long kSlackKb = 2048;
  for (const char* format : {"text", "csv", "json"}) {
    long small = reportPeakKb(tenth, format);
    long large = reportPeakKb(whole, format);
    ASSERT_GT(small, 0) << format;
    EXPECT_LE(large, small + kSlackKb)
        << format << ": " << large << " kB for 100,000 runs, " << small << " kB for 10,000";
  }
}

}  // namespace
}  // namespace coursh::testing
