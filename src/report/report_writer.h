// The forms of the report. A writer is told of each log as it is read: the log begins (its path,
// its owner and which log it is), its runs and notes come as the readers hand them on, and the
// log ends with its totals. A writer holds nothing beyond the run or note in hand, and no control
// byte of a log reaches its output raw.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "report/activity_log.h"
#include "report/notes_log.h"

namespace coursh {

enum class ReportFormat { Text, Csv, Json, Html };

// "text", "csv", "json" or "html"; nothing for any other name.
std::optional<ReportFormat> reportFormatNamed(std::string_view name);

enum class LogKind { Activity, Notes };

struct LogSource {
  std::string path;
  std::string owner;  // the login name of the file's owner, or its number when it has none
  LogKind kind = LogKind::Activity;
};

struct LogTotals {
  std::size_t runs = 0;
  std::size_t notes = 0;
  LineNumber unreadable = 0;
  // Runs that hold records of another run open at the same time (interleaving.h).
  std::size_t interleavedRuns = 0;
};

class ReportWriter : public NotesTaker {
 public:
  virtual void beginLog(const LogSource& source) = 0;
  virtual void activityRun(const LoggedRun& run) = 0;
  virtual void endLog(const LogTotals& totals) = 0;
  // After the last log; the writer has written all it will.
  virtual void endReport() = 0;
};

// Each writer starts its report when it is made (the CSV header, the JSON document's opening).
std::unique_ptr<ReportWriter> makeReportWriter(ReportFormat format, std::ostream& out);
std::unique_ptr<ReportWriter> makeTextReport(std::ostream& out);
std::unique_ptr<ReportWriter> makeCsvReport(std::ostream& out);
std::unique_ptr<ReportWriter> makeJsonReport(std::ostream& out);
// One HTML page: the class as a chart, then each log's runs and notes as tables. The tables wait
// in a temporary file while the logs are read, so the chart can come first and the report still
// holds only one run in memory.
std::unique_ptr<ReportWriter> makeHtmlReport(std::ostream& out);

}  // namespace coursh
