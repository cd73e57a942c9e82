// One log reported from its bytes: fed in pieces, cut into lines, read by the reader that its
// first line calls for (the notes log opens with its banner's rule of ">"; any other log is read
// as an activity log) and handed to the writer as it is read.
#pragma once

#include <string_view>

#include "report/activity_log.h"
#include "report/log_lines.h"
#include "report/notes_log.h"
#include "report/report_writer.h"

namespace coursh {

class LogReport : public LineReader {
 public:
  // `source` names the log; which log it is, is found here.
  LogReport(ReportWriter& writer, LogSource source);

  void feed(std::string_view bytes) { lines_.feed(bytes); }
  // The log has ended: the last run is written, then the log's totals.
  void finish();

  void readLine(LineNumber number, std::string_view text) override;

 private:
  void begin(LogKind kind);

  ReportWriter& writer_;
  LogSource source_;
  LogLineSplitter lines_;
  ActivityLogReader activity_;
  NotesLogReader notes_;
  LineReader* reader_ = nullptr;
  std::size_t interleavedRuns_ = 0;
};

}  // namespace coursh
