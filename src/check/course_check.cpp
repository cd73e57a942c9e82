// The checker's entry: each subject checked in its own directory, as a run of the program would
// work (CheckedCourse), and the diagnostics and summary of each printed.
#include "check/course_check.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "check/check_report.h"
#include "check/checked_course.h"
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

  CheckedCourse course;
  std::string why;
  if (!course.check(subject, why)) return cannotRead(why);
  const CheckReport& report = course.report();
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
