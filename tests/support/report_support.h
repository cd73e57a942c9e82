// The report's readers and writers driven from bytes, for the tests: the runs and notes a log is
// read as, its records by kind, and the report that a set of logs gives in each form.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "report/activity_log.h"
#include "report/notes_log.h"
#include "report/report_writer.h"

namespace coursh::testing {

// Every run of an activity log, whole.
std::vector<LoggedRun> readActivityRuns(std::string_view bytes);

// The lines of the runs that fit no record, one by one.
std::vector<LineNumber> unreadableLinesOf(const std::vector<LoggedRun>& runs);

// The records of one kind in a run, in log order.
template <typename Record>
std::vector<Record> recordsOf(const LoggedRun& run) {
  std::vector<Record> found;
  for (const LoggedRecord& record : run.records) {
    if (const auto* item = std::get_if<Record>(&record)) found.push_back(*item);
  }
  return found;
}

// The entries of one dump of a run.
std::vector<LoggedEntry> entriesOf(const LoggedRun& run, std::size_t dump);

// A notes log as its reader hands it on.
struct NotesRead {
  std::vector<NotesRun> runs;  // as each ended
  std::vector<LoggedNote> notes;
  std::vector<LineNumber> unreadable;
  // The order of what came: 'b' a run began, 'n' a note, 'u' an unreadable line, 'e' a run ended.
  std::string events;
};

NotesRead readNotesLog(std::string_view bytes);

struct TestLog {
  std::string path;
  std::string owner;
  std::string bytes;
};

// The report of the logs in one form, each log fed to it in pieces of `piece` bytes.
std::string reportOf(ReportFormat format, const std::vector<TestLog>& logs,
                     std::size_t piece = 4096);

}  // namespace coursh::testing
