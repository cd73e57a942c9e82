// The report's forms by name.
#include "report/report_writer.h"

#include <array>

namespace coursh {
namespace {

// Ties each form's name and enum value to the function that makes its writer, so both lookups
// below read one table.
struct ReportFormatName {
  std::string_view name;
  ReportFormat format;
  std::unique_ptr<ReportWriter> (*make)(std::ostream&);
};

constexpr std::array<ReportFormatName, 4> kReportFormats = {{
    {"text", ReportFormat::Text, makeTextReport},
    {"csv", ReportFormat::Csv, makeCsvReport},
    {"json", ReportFormat::Json, makeJsonReport},
    {"html", ReportFormat::Html, makeHtmlReport},
}};

}  // namespace

// The match is exact, including case; an unknown name gives nothing, leaving the reply to the
// caller.
std::optional<ReportFormat> reportFormatNamed(std::string_view name) {
  for (const ReportFormatName& entry : kReportFormats) {
    if (entry.name == name) return entry.format;
  }
  return std::nullopt;
}

// A format without a row falls back to text, so a writer is still made.
std::unique_ptr<ReportWriter> makeReportWriter(ReportFormat format, std::ostream& out) {
  for (const ReportFormatName& entry : kReportFormats) {
    if (entry.format == format) return entry.make(out);
  }
  return makeTextReport(out);
}

}  // namespace coursh
