// The report over any bytes, read as an activity log and, behind a banner's rule, as a notes log,
// fed whole and in small pieces: no line stops a reader, the pieces change nothing, and no
// control byte of the log reaches a report raw.
#include <sstream>
#include <string>

#include "fuzz_targets.h"
#include "report/log_report.h"
#include "report/report_writer.h"

namespace coursh::fuzz {
namespace {

// Line ends are the report's own (and a CSV field's, quoted); every other control byte came from
// the log.
void checkPrintable(const std::string& report) {
  for (char c : report) {
    auto byte = static_cast<unsigned char>(c);
    check(byte >= 32 || c == '\n', "no control byte in a report");
    check(byte != 127, "no DEL in a report");
  }
}

std::string reportOf(ReportFormat format, std::string_view bytes, std::size_t piece) {
  std::ostringstream out;
  std::unique_ptr<ReportWriter> writer = makeReportWriter(format, out);
  LogReport report(*writer, {"USER.DAT", "learner", LogKind::Activity});
  for (std::size_t at = 0; at < bytes.size(); at += piece) report.feed(bytes.substr(at, piece));
  report.finish();
  writer->endReport();
  return out.str();
}

}  // namespace

void fuzzActivityLog(std::string_view bytes) {
  const std::string asNotes = std::string(80, '>') + "\r\n" + std::string(bytes);
  for (std::string_view log : {bytes, std::string_view(asNotes)}) {
    for (ReportFormat format : {ReportFormat::Text, ReportFormat::Csv, ReportFormat::Json}) {
      std::string whole = reportOf(format, log, log.size() + 1);
      checkPrintable(whole);
      check(reportOf(format, log, 7) == whole, "the pieces a log comes in change nothing");
    }
  }
}

}  // namespace coursh::fuzz
