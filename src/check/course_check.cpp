// The checker's entry: works in the subject's directory, as a run of the program would, and
// returns to where it was started on every way out.
#include "check/course_check.h"

#include <algorithm>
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

// What the subjects of one run found, for the line at the end.
struct Totals {
  int subjects = 0;
  int unreadable = 0;
  int files = 0;
  int errors = 0;
  int warnings = 0;
};

// One subject, from the directory the checker was started in; its summary names it when the run
// checks several.
int checkOneSubject(const std::string& subject, bool named, std::ostream& out, std::ostream& err,
                    Totals& totals) {
  ++totals.subjects;
  auto cannotRead = [&](const std::string& why) {
    err << "coursh: cannot read the subject file '" << printableText(subject)
        << "': " << printableText(why) << "\n";
    ++totals.unreadable;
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
  checkAnswerKey(walk);
  out << report.diagnosticsText();
  if (named) out << printableText(subject) << ": ";
  out << summaryText(report.filesChecked(), report.errors(), report.warnings()) << "\n"
      << std::flush;
  totals.files += report.filesChecked();
  totals.errors += report.errors();
  totals.warnings += report.warnings();
  return report.errors() > 0 ? kFoundErrors : 0;
}

}  // namespace

int runCourseCheck(const std::vector<std::string>& subjects, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> checked =
      subjects.empty() ? std::vector<std::string>{std::string(kDefaultSubject)} : subjects;
  const bool several = checked.size() > 1;
  Totals totals;
  int status = 0;
  for (const std::string& subject : checked) {
    status = std::max(status, checkOneSubject(subject, several, out, err, totals));
  }
  if (!several) return status;
  out << totals.subjects << " subjects";
  if (totals.unreadable > 0) out << " (" << totals.unreadable << " not read)";
  out << ": " << summaryText(totals.files, totals.errors, totals.warnings) << "\n" << std::flush;
  return status;
}

}  // namespace coursh
