// The checker's entry: works in the subject's directory, as a run of the program would, and
// returns to where it was started on every way out.
#include "check/course_check.h"

#include <filesystem>
#include <ostream>
#include <string>

#include "check/check_program.h"
#include "check/check_report.h"
#include "check/course_walk.h"
#include "services/base/printable_text.h"
#include "services/files/path_lookup.h"

namespace coursh {
namespace {

constexpr std::string_view kDefaultSubject = "SUBJECT.DAT";
constexpr int kFoundErrors = 1;
constexpr int kCannotRead = 2;

class DirectoryGuard {
 public:
  DirectoryGuard() : saved_(std::filesystem::current_path()) {}
  ~DirectoryGuard() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  DirectoryGuard(const DirectoryGuard&) = delete;
  DirectoryGuard& operator=(const DirectoryGuard&) = delete;
  const std::filesystem::path& saved() const { return saved_; }

 private:
  std::filesystem::path saved_;
};

}  // namespace

int runCourseCheck(const std::vector<std::string>& subjects, std::ostream& out, std::ostream& err) {
  const std::string subject = subjects.empty() ? std::string(kDefaultSubject) : subjects.front();
  auto cannotRead = [&](const std::string& why) {
    err << "coursh: cannot read the subject file '" << printableText(subject)
        << "': " << printableText(why) << "\n";
    return kCannotRead;
  };

  DirectoryGuard guard;
  // The subject's directory becomes the working directory, and the file is read from there.
  PathLookup lookup = lookupPath(subject);
  std::filesystem::path path = lookup.found ? lookup.path : nativePath(subject);
  std::string name = path.filename().string();
  if (path.has_parent_path()) {
    std::error_code error;
    std::filesystem::current_path(path.parent_path(), error);
    if (error) return cannotRead("Path not found");
  }

  CheckProgram checkProgram;
  CheckReport report;
  CourseWalk walk(checkProgram.program(), report, guard.saved());
  std::string why;
  if (!checkSubject(walk, name, why)) return cannotRead(why);
  walk.followAll();
  out << report.text() << std::flush;
  return report.errors() > 0 ? kFoundErrors : 0;
}

}  // namespace coursh
