// The walk of --check, run for the list of files it reaches; its findings are not printed. The
// working directory is the subject's during the walk and is given back on every way out.
#include "check/reached_files.h"

#include "check/check_program.h"
#include "check/check_report.h"
#include "services/files/path_lookup.h"

namespace coursh {
namespace {

class WorkingDirectory {
 public:
  WorkingDirectory() : saved_(std::filesystem::current_path()) {}
  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;
  const std::filesystem::path& saved() const { return saved_; }

 private:
  std::filesystem::path saved_;
};

}  // namespace

std::optional<ReachedCourse> reachCourse(const std::string& subject, std::string& why) {
  WorkingDirectory guard;
  PathLookup lookup = lookupPath(subject);
  std::filesystem::path path = lookup.found ? lookup.path : nativePath(subject);
  const std::string name = path.filename().string();
  ReachedCourse course;
  course.subjectDirectory = std::filesystem::absolute(path).parent_path();
  std::error_code error;
  std::filesystem::current_path(course.subjectDirectory, error);
  if (error) {
    why = "Path not found";
    return std::nullopt;
  }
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
  course.courseDirectory = std::filesystem::current_path(error);
  course.files = std::move(walk.reached);
  return course;
}

}  // namespace coursh
