// Placeholder until the records are built.
#include "navigation/log_records.h"

#include "startup/program_state.h"

namespace coursh {

// Each function here returns at once, leaving the Program and its logs untouched, so the calls
// have no required order and no effect on one another.
void writeStartLines(Program&) {}
void writeShelloutLine(Program&) {}
void writeShelloutReturnLine(Program&) {}
void writeTrailDump(Program&, int) {}
void writeFinalDump(Program&, int) {}
void writeNotesBanner(Program&) {}
void writeMenuNoteHeader(Program&) {}
void writeTextNoteHeader(Program&) {}
void writeJumpNoteHeader(Program&) {}
void writeQuestionNoteHeader(Program&) {}
// The view is neither read nor kept, so its characters need not outlive the call.
void writeExternalStartLine(Program&, std::string_view) {}
void writeExternalReturnLine(Program&, std::string_view) {}
void writeAnswerRecord(Program&, int) {}
void writeNotesRule(Program&, char, int) {}
void writeNotesLine(Program&, std::string_view) {}

}  // namespace coursh
