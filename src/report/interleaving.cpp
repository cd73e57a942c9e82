// A run ends with its final dump; anything of the log after it, up to the next start line, was
// written by another run that was open at the same time. Lines that fit no record do not count:
// a torn line is no proof of a second run.
#include "report/interleaving.h"

#include <variant>

namespace coursh {

bool runsInterleave(const LoggedRun& run) {
  std::size_t finalDump = run.dumps.size();
  for (std::size_t i = 0; i < run.dumps.size(); ++i) {
    if (run.dumps[i].final && run.dumps[i].complete) {
      finalDump = i;
      break;
    }
  }
  if (finalDump == run.dumps.size()) return false;
  const LineNumber endOfRun = run.dumps[finalDump].line;
  for (const LoggedRecord& record : run.records) {
    if (const auto* entry = std::get_if<LoggedEntry>(&record)) {
      if (entry->dump > finalDump) return true;
    } else if (const auto* answer = std::get_if<LoggedAnswer>(&record)) {
      if (answer->line > endOfRun) return true;
    } else if (const auto* visit = std::get_if<LoggedVisit>(&record)) {
      if (visit->line > endOfRun) return true;
    }
  }
  return run.dumps.size() > finalDump + 1;
}

}  // namespace coursh
