// The activity log reader over any bytes, and the three reports of what it read: no line of the
// log stops the reader, and no control byte of the log reaches a report raw.
#include <string>

#include "fuzz_targets.h"
#include "report/activity_log.h"
#include "report/report_formats.h"

namespace coursh::fuzz {
namespace {

// Line ends are the report's own; every other control byte came from the log.
void checkPrintable(const std::string& report) {
  for (char c : report) {
    unsigned char byte = static_cast<unsigned char>(c);
    check(byte >= 32 || c == '\n' || c == '\r', "no control byte in a report");
    check(byte != 127, "no DEL in a report");
  }
}

}  // namespace

void fuzzActivityLog(std::string_view bytes) {
  ActivityLog log = readActivityLog(bytes);
  for (const LoggedRun& run : log.runs) {
    for (const LoggedDump& dump : run.dumps) {
      for (const LoggedEntry& entry : dump.entries) check(entry.line >= 1, "entries have lines");
    }
  }
  checkPrintable(textReport(log, "USER.DAT"));
  checkPrintable(csvReport(log));
  checkPrintable(jsonReport(log, "USER.DAT"));
}

}  // namespace coursh::fuzz
