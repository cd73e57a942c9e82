// The walk of --check, run for the list of files it reaches; its findings are not printed. The
// working directory is the subject's during the walk and is given back on every way out.
#include "check/reached_files.h"

#include "check/check_program.h"
#include "check/check_report.h"
#include "check/subject_directory.h"

namespace coursh {

std::optional<ReachedCourse> reachCourse(const std::string& subject, std::string& why) {
  DirectoryGuard guard;
  std::string name;
  std::optional<std::filesystem::path> directory = enterSubjectDirectory(subject, name, why);
  if (!directory) return std::nullopt;
  ReachedCourse course;
  course.subjectDirectory = *directory;
  CheckProgram checkProgram;
  CheckReport report;
  try {
    ChannelLines lines(checkProgram.program().files, name, kContentChannel);
    course.answerKey = answerKeyNamed(readSubjectLines(lines).content);
  } catch (const FatalError&) {
    // The walk below names what keeps the subject file from being read.
  }
  CourseWalk walk(checkProgram.program(), report, guard.saved());
  if (!checkSubject(walk, name, why)) return std::nullopt;
  walk.followAll();
  std::error_code error;
  course.courseDirectory = std::filesystem::current_path(error);
  course.files = std::move(walk.reached);
  return course;
}

}  // namespace coursh
