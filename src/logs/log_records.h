// The layout of every record of the two logs, byte for byte: items joined next to each other or
// by print zones, each line ending in CR LF. Each writer writes nothing while its log is off.
#pragma once

#include <string>
#include <string_view>

#include "log_format/log_format.h"

namespace coursh {

struct Program;
struct TrailEntry;

// Activity log.
void writeStartLines(Program& program);
void writeShelloutLine(Program& program);
void writeShelloutReturnLine(Program& program);
void writeExternalStartLine(Program& program, std::string_view command);
void writeExternalReturnLine(Program& program, std::string_view command);
void writeAnswerRecord(Program& program, int selectedAnswer);
void writeTrailDump(Program& program, int count);
void writeFinalDump(Program& program, int count);

// Notes log.
void writeNotesBanner(Program& program);
// A note, from its header to the end of its comments, reaches the notes log in one write when it
// ends, or when the program ends first: no other learner's line lands inside it.
void beginNote(Program& program);
void endNote(Program& program);
void writeMenuNoteHeader(Program& program);
void writeTextNoteHeader(Program& program, const std::string& textFile);
void writeJumpNoteHeader(Program& program);
void writeQuestionNoteHeader(Program& program);
// A line of n copies of `ruleChar` ("-", "<" or ">").
void writeNotesRule(Program& program, char ruleChar, int n = kNotesRuleLength);
// One line of text as a record of its own (comment lines, the copied text lines, "QUIT SCREEN").
void writeNotesLine(Program& program, std::string_view text);

}  // namespace coursh
