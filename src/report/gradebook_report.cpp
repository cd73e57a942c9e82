// The gradebook's run: the logs read into the builder, one run at a time, then the figures
// written in the form asked for. Nothing is written before every log has been read.
#include "report/gradebook_report.h"

#include <optional>
#include <ostream>

#include "report/activity_report.h"
#include "report/gradebook_builder.h"
#include "report/gradebook_writer.h"
#include "report/output_buffer.h"
#include "report/report_writer.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

constexpr int kLogNotRead = 1;
constexpr int kUnknownName = 2;

}  // namespace

int runGradebook(const std::vector<std::string>& logs, GradebookCourse course,
                 const std::vector<std::string>& roster, std::string_view formatName,
                 std::string_view tableName, std::ostream& out, std::ostream& err) {
  std::optional<ReportFormat> format = reportFormatNamed(formatName);
  if (!format) {
    err << "coursh: unknown report format '" << printableText(formatName)
        << "' (text, csv, json or html)\n";
    return kUnknownName;
  }
  std::optional<GradebookTable> table =
      gradebookTableNamed(tableName.empty() ? kDefaultGradebookTable : tableName);
  if (!table) {
    err << "coursh: unknown gradebook table '" << printableText(tableName)
        << "' (learners, answers, questions, files or grades)\n";
    return kUnknownName;
  }
  GradebookBuilder builder(std::move(course));
  for (const std::string& learner : roster) builder.addToRoster(learner);
  const int status = readLogs(logs, builder, out, err);
  OutputBuffer gathered(out);
  std::ostream written(&gathered);
  const Gradebook book = builder.gradebook();
  switch (*format) {
    // clang-format off
    case ReportFormat::Text: writeGradebookText(book, written); break;
    case ReportFormat::Csv: writeGradebookCsv(book, *table, written); break;
    case ReportFormat::Json: writeGradebookJson(book, written); break;
    case ReportFormat::Html: writeGradebookHtml(book, written); break;
      // clang-format on
  }
  if (!written.flush() || !out) {
    err << "coursh: cannot write the report\n";
    return kLogNotRead;
  }
  return status;
}

}  // namespace coursh
