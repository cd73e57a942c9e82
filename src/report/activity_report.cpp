// coursh --report: finds the log as the program finds its files (exact name first, then in any
// letter case), reads all of it, and prints the report. A log that cannot be read is the only
// failure; lines inside it that cannot be read are part of the report.
#include "report/activity_report.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "report/activity_log.h"
#include "report/report_formats.h"
#include "services/base/printable_text.h"
#include "services/files/path_lookup.h"

namespace coursh {
namespace {

constexpr std::string_view kDefaultLog = "USER.DAT";
constexpr int kCannotRead = 2;

std::optional<std::string> readWholeFile(const std::string& name) {
  std::error_code error;
  std::string path = name;
  if (!std::filesystem::exists(path, error)) {
    PathLookup lookup = lookupPath(name);
    if (!lookup.found) return std::nullopt;
    path = lookup.path;
  }
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

}  // namespace

int runActivityReport(const std::vector<std::string>& logs, std::string_view formatName,
                      std::ostream& out, std::ostream& err) {
  std::optional<ReportFormat> format = reportFormatNamed(formatName);
  if (!format) {
    err << "coursh: unknown report format '" << printableText(formatName)
        << "' (text, csv or json)\n";
    return kCannotRead;
  }
  const std::string name = logs.empty() ? std::string(kDefaultLog) : logs.front();

  std::optional<std::string> bytes = readWholeFile(name);
  if (!bytes) {
    err << "coursh: cannot read the activity log '" << printableText(name) << "'\n";
    return kCannotRead;
  }
  ActivityLog log = readActivityLog(*bytes);
  switch (*format) {
    case ReportFormat::Text:
      out << textReport(log, name);
      break;
    case ReportFormat::Csv:
      out << csvReport(log);
      break;
    case ReportFormat::Json:
      out << jsonReport(log, name);
      break;
  }
  out.flush();
  return 0;
}

}  // namespace coursh
