// The activity log read back for a teacher: each run that the log holds, with its start, the
// entries of its trail dumps and final dump, its answers and its visits outside the program.
// The reader works on the bytes of the log and never stops at a line it cannot read: it names it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program/program_state.h"

namespace coursh {

struct LogStamp {
  std::string date;  // mm-dd-yyyy
  std::string time;  // hh:mm:ss
};

enum class EntryEvent {
  Open,         // a file opened for the learner
  Return,       // back from a batch file ("RETURN" kind) or the end of music ("RETURN" file)
  QuestionEnd,  // a question left ("END QAMC" file)
  Quit,         // the entry recorded on quitting: the previous Action repeated, stamped then
};

struct LoggedEntry {
  int line = 0;
  LogStamp stamp;
  Action action;
  EntryEvent event = EntryEvent::Open;
};

struct LoggedDump {
  int line = 0;           // the "/begin dump/" line
  bool final = false;     // written on quitting: kind before file in each entry
  bool complete = false;  // closed by its "/end dump/" line
  std::vector<LoggedEntry> entries;
};

struct LoggedAnswer {
  int line = 0;
  std::string questionFile;
  std::string letter;
};

enum class VisitKind { Shellout, ShelloutReturn, External, ExternalReturn };

struct LoggedVisit {
  int line = 0;
  VisitKind kind = VisitKind::Shellout;
  std::string command;  // for external programs
  LogStamp stamp;
};

struct LoggedRun {
  // The "starting" line; 0 for records that come before any start line in the log.
  int line = 0;
  LogStamp start;
  bool hasStartAction = false;
  Action startAction;
  std::vector<LoggedDump> dumps;
  std::vector<LoggedAnswer> answers;
  std::vector<LoggedVisit> visits;
  // The log shows the end of the run: a final dump.
  bool ended = false;
  int endLine = 0;
  LogStamp end;
};

struct ActivityLog {
  std::vector<LoggedRun> runs;
  std::vector<int> unreadableLines;
};

// Lines end in CR LF (in LF alone when the log holds no CR LF at all, as after a conversion);
// end marks (bytes 26) at the end are dropped. Line numbers count from 1.
ActivityLog readActivityLog(std::string_view bytes);

}  // namespace coursh
