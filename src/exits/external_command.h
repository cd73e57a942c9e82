// External commands ("shellp") and batch files ("batch"), with their log lines and trail entries.
#pragma once

namespace coursh {

struct Action;
struct Program;

// Runs the command line that is the file of a "shellp" Action.
void runExternalCommand(Program& program, const Action& command);
// Runs the batch file of a "batch" Action between its trail entry and a "RETURN" entry.
void runBatchFile(Program& program, const Action& batch);

}  // namespace coursh
