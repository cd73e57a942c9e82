// The checker's entry: works in the subject's directory, as a run of the program would, and
// returns to where it was started on every way out.
#include "check/course_check.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "check/check_program.h"
#include "check/check_report.h"
#include "check/course_walk.h"
#include "check/subject_directory.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

constexpr std::string_view kDefaultSubject = "SUBJECT.DAT";
constexpr int kFoundErrors = 1;
constexpr int kCannotRead = 2;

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
  std::string name;
  std::string why;
  if (!enterSubjectDirectory(subject, name, why)) return cannotRead(why);

  CheckProgram checkProgram;
  CheckReport report;
  CourseWalk walk(checkProgram.program(), report, guard.saved());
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
