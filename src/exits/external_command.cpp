// External commands ("shellp") between their two activity-log lines, and batch files ("batch")
// between two trail entries, the second of kind "RETURN". Both run through the interpreter and
// leave the screen as the command left it; the caller draws its own again.
#include "exits/external_command.h"

#include <string>

#include "log_format/log_format.h"
#include "logs/log_records.h"
#include "logs/trail.h"
#include "program/program_state.h"

namespace coursh {

void runExternalCommand(Program& program, const Action& command) {
  const std::string line = command.file;
  writeExternalStartLine(program, line);
  runCommand(program, line);
  writeExternalReturnLine(program, line);
}

void runBatchFile(Program& program, const Action& batch) {
  Action back = batch;
  back.kind = kReturnEntry;
  recordTrail(program, batch);
  runCommand(program, batch.file);
  recordTrail(program, back);
}

}  // namespace coursh
