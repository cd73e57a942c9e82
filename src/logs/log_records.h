// The layout of every record of the two logs, byte for byte: items joined next to each other or
// by print zones, each line ending in CR LF. Each writer writes nothing while its log is off.
#pragma once

#include <string>
#include <string_view>

namespace coursh {

struct Program;
struct TrailEntry;

// The fixed words of the activity log, which the activity report reads back.
inline constexpr std::string_view kStartingLead = "starting ";
inline constexpr std::string_view kBeginDump = "/begin dump/";
inline constexpr std::string_view kEndDump = "/end dump/";
// Each entry of a dump follows a rule of this many "-".
inline constexpr int kDumpRuleLength = 56;
inline constexpr std::string_view kShelloutLead = "SHELLOUT AT ";
inline constexpr std::string_view kShelloutReturnLead = "SHELLOUT RETURN AT ";
inline constexpr std::string_view kExternalLead = "SHELL TO EXTERNAL ";
inline constexpr std::string_view kExternalReturnLead = "RETURNED FROM ";
// What stands between an external command and the date.
inline constexpr std::string_view kCommandStampJoin = " AT ";
inline constexpr std::string_view kAnswerSelected = "ANSWER SELECTED = ";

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
// A line of n copies of `ruleChar` ("-", "<" or ">"); the rules of the notes span the screen.
inline constexpr int kNotesRuleLength = 80;
// The first words of the notes banner and of each screen's note header, which the report reads.
inline constexpr std::string_view kNotesBannerTitle = "NEW START OF APPLICATION - SUBJECT FILE IS ";
inline constexpr std::string_view kMenuNoteLead = "MENU.FILE$ = ";
inline constexpr std::string_view kTextNoteLead = "TEXT.FILE$ = ";
inline constexpr std::string_view kJumpNoteLead = "JUMP.FILE$ = ";
inline constexpr std::string_view kQuestionNoteLead = "QAMC.FILE$ = ";
inline constexpr std::string_view kQuitScreenNote = "QUIT SCREEN";
inline constexpr std::string_view kShelloutScreenNote = "SHELLOUT SCREEN";
void writeNotesRule(Program& program, char ruleChar, int n = kNotesRuleLength);
// One line of text as a record of its own (comment lines, the copied text lines, "QUIT SCREEN").
void writeNotesLine(Program& program, std::string_view text);

}  // namespace coursh
