// The activity log read back for a teacher, run by run as the log goes: each run's start, the
// entries of its trail dumps and final dump, its answers, its visits outside the program and the
// lines that fit no record, in the order of the log. A run is handed on whole when the next one
// starts or the log ends, so the reader holds one run, whatever the size of the log.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "course/action.h"
#include "report/log_items.h"
#include "report/log_lines.h"

namespace coursh {

enum class EntryEvent {
  Open,         // a file opened for the learner
  Return,       // back from a batch file ("RETURN" kind) or the end of music ("RETURN" file)
  QuestionEnd,  // a question left ("END QAMC" file)
  Quit,         // the entry recorded on quitting: the previous Action repeated, stamped then
};

struct LoggedDump {
  LineNumber line = 0;    // the "/begin dump/" line
  bool final = false;     // written on quitting: kind before file in each entry
  bool complete = false;  // closed by its "/end dump/" line
  std::size_t entries = 0;
};

struct LoggedEntry {
  LineNumber line = 0;
  std::size_t dump = 0;  // its dump's place in the run's dumps
  LogStamp stamp;
  Action action;
  EntryEvent event = EntryEvent::Open;
};

struct LoggedAnswer {
  LineNumber line = 0;
  std::string questionFile;
  std::string letter;
};

enum class VisitKind { Shellout, ShelloutReturn, External, ExternalReturn };

struct LoggedVisit {
  LineNumber line = 0;
  VisitKind kind = VisitKind::Shellout;
  std::string command;  // for external programs
  LogStamp stamp;
};

// Lines `line` to `last` fit no record.
struct UnreadableLines {
  LineNumber line = 0;
  LineNumber last = 0;
};

using LoggedRecord = std::variant<LoggedEntry, LoggedAnswer, LoggedVisit, UnreadableLines>;

struct LoggedRun {
  // The run's start line is the log's number-th; 0 for records before any start line.
  std::size_t number = 0;
  LineNumber line = 0;
  LogStamp start;
  bool hasStartAction = false;
  Action startAction;
  std::vector<LoggedDump> dumps;
  // Every record after the start lines, in the order of the log.
  std::vector<LoggedRecord> records;
  // The log shows the end of the run: a final dump.
  bool ended = false;
  // The final dump ends without a quit entry of its own: its last entry is the one before it
  // again, to the second, as the next run writes the dump of a run that was killed outright.
  // A learner who quits within the second of the last file opened reads the same; a run whose
  // last stamp is its start's is never taken for one.
  bool cutOff = false;
  LineNumber endLine = 0;
  LogStamp end;
};

class ActivityLogReader : public LineReader {
 public:
  using RunTaker = std::function<void(const LoggedRun&)>;
  explicit ActivityLogReader(RunTaker takeRun) : takeRun_(std::move(takeRun)) {}

  void readLine(LineNumber number, std::string_view text) override;
  // The lines have ended: the last run is handed on.
  void finish();

  // The start lines read, and the lines that fit no record.
  std::size_t runs() const { return runs_; }
  LineNumber unreadableLines() const { return unreadable_; }

 private:
  LoggedRun& currentRun();
  void handOn();
  void unreadable(LineNumber number);
  bool readStartLine(LineNumber number, std::string_view text);
  bool readStartAction(std::string_view text);
  bool readEntry(LineNumber number, std::string_view text);
  bool readVisit(LineNumber number, std::string_view text);
  bool readAnswer(LineNumber number, std::string_view text);
  bool kindFirst(bool complete) const;
  void closeDump(bool complete);
  void endRun();

  RunTaker takeRun_;
  LoggedRun run_;
  // run_ holds something to hand on.
  bool runOpen_ = false;
  std::size_t runs_ = 0;
  LineNumber unreadable_ = 0;
  bool awaitingStartAction_ = false;
  bool dumpOpen_ = false;
  LineNumber dumpLine_ = 0;
  // The places in run_.records of the open dump's entries, read as if their kind came first.
  std::vector<std::size_t> dumpEntries_;
};

}  // namespace coursh
