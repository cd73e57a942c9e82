// The report's readers and writers fed from strings, as runActivityReport feeds them from files.
#include "support/report_support.h"

#include <algorithm>
#include <sstream>

#include "report/log_lines.h"
#include "report/log_report.h"

namespace coursh::testing {
namespace {

// Writes into the caller's NotesRead, which must outlive it. The lists are kept by kind, so only
// the letters in events record the order between kinds.
class NotesCollector : public NotesTaker {
 public:
  explicit NotesCollector(NotesRead& read) : read_(read) {}
  // The run is not stored yet; notesRunEnds() keeps it as it stands at its end.
  void notesRunBegins(const NotesRun& /*run*/) override { read_.events += 'b'; }
  void note(const LoggedNote& note) override {
    read_.events += 'n';
    read_.notes.push_back(note);
  }
  void unreadableNotesLine(LineNumber line) override {
    read_.events += 'u';
    read_.unreadable.push_back(line);
  }
  void notesRunEnds(const NotesRun& run) override {
    read_.events += 'e';
    read_.runs.push_back(run);
  }

 private:
  NotesRead& read_;
};

}  // namespace

std::vector<LoggedRun> readActivityRuns(std::string_view bytes) {
  std::vector<LoggedRun> runs;
  ActivityLogReader reader([&](const LoggedRun& run) { runs.push_back(run); });
  LogLineSplitter lines(reader);
  lines.feed(bytes);
  // The splitter finishes before the reader it feeds, so that anything it still passes on arrives
  // before the reader closes. readNotesLog() keeps the same order.
  lines.finish();
  reader.finish();
  return runs;
}

std::vector<LineNumber> unreadableLinesOf(const std::vector<LoggedRun>& runs) {
  std::vector<LineNumber> lines;
  for (const LoggedRun& run : runs) {
    for (const UnreadableLines& range : recordsOf<UnreadableLines>(run)) {
      // Both ends of a range belong to it: 4 to 6 gives 4, 5 and 6.
      for (LineNumber line = range.line; line <= range.last; ++line) lines.push_back(line);
    }
  }
  return lines;
}

// A dump number that no entry carries gives an empty list.
std::vector<LoggedEntry> entriesOf(const LoggedRun& run, std::size_t dump) {
  std::vector<LoggedEntry> entries = recordsOf<LoggedEntry>(run);
  std::erase_if(entries, [&](const LoggedEntry& entry) { return entry.dump != dump; });
  return entries;
}

NotesRead readNotesLog(std::string_view bytes) {
  NotesRead read;
  NotesCollector collector(read);
  NotesLogReader reader(collector);
  LogLineSplitter lines(reader);
  lines.feed(bytes);
  lines.finish();
  reader.finish();
  return read;
}

// One writer serves all the logs, with a LogReport for each, and the report is ended once after
// the last.
std::string reportOf(ReportFormat format, const std::vector<TestLog>& logs, std::size_t piece) {
  std::ostringstream out;
  std::unique_ptr<ReportWriter> writer = makeReportWriter(format, out);
  for (const TestLog& log : logs) {
    LogReport report(*writer, {log.path, log.owner, LogKind::Activity});
    std::string_view bytes = log.bytes;
    while (!bytes.empty()) {
      // Cuts without regard to line ends: 10 bytes in pieces of 4 go in as 4, 4 and 2. `piece`
      // must be at least 1, or the loop would not advance. An empty log is fed nothing but still
      // finished.
      std::size_t size = std::min(piece, bytes.size());
      report.feed(bytes.substr(0, size));
      bytes.remove_prefix(size);
    }
    report.finish();
  }
  writer->endReport();
  return out.str();
}

}  // namespace coursh::testing
