// Telling the two logs apart by their first line that is not empty, and reading on with the
// reader of that log.
#include "report/log_report.h"

#include <cstddef>
#include <utility>

#include "log_format/log_format.h"
#include "report/interleaving.h"

namespace coursh {
namespace {

bool isNotesBannerRule(std::string_view text) {
  // Without the length check, a shorter row of ">" would pass too.
  return text.size() == static_cast<std::size_t>(kNotesRuleLength) &&
         text.find_first_not_of('>') == std::string_view::npos;
}

}  // namespace

// lines_ and the lambda below keep this object's address, so it must stay where it was built while
// bytes are fed.
LogReport::LogReport(ReportWriter& writer, LogSource source)
    : writer_(writer),
      source_(std::move(source)),
      lines_(*this),
      activity_([this](const LoggedRun& run) {
        if (runsInterleave(run)) ++interleavedRuns_;
        writer_.activityRun(run);
      }),
      notes_(writer) {}

void LogReport::readLine(LineNumber number, std::string_view text) {
  if (reader_ == nullptr) {
    // Skipped lines still count in the splitter: after two empty lines, the line that picks the
    // reader is number 3.
    if (text.empty()) return;
    begin(isNotesBannerRule(text) ? LogKind::Notes : LogKind::Activity);
  }
  reader_->readLine(number, text);
}

void LogReport::finish() {
  // Comes first because a last line without its line end is delivered here, and may still pick the
  // reader or change the totals.
  lines_.finish();
  // A log with nothing but empty lines still gets its beginLog before endLog.
  if (reader_ == nullptr) begin(LogKind::Activity);
  LogTotals totals;
  if (source_.kind == LogKind::Notes) {
    notes_.finish();
    totals = {notes_.runs(), notes_.notes(), notes_.unreadableLines()};
  } else {
    activity_.finish();
    totals = {activity_.runs(), 0, activity_.unreadableLines(), interleavedRuns_};
  }
  writer_.endLog(totals);
}

void LogReport::begin(LogKind kind) {
  source_.kind = kind;
  reader_ = kind == LogKind::Notes ? static_cast<LineReader*>(&notes_) : &activity_;
  writer_.beginLog(source_);
}

}  // namespace coursh
