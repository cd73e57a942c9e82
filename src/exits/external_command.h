// External commands ("shellp") and batch files ("batch"), with their log lines and trail entries.
#pragma once

namespace coursh {

struct Program;

void runExternalCommand(Program& program);
void runBatchFile(Program& program);

}  // namespace coursh
