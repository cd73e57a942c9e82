// The fixed words and sizes of the activity and notes logs: what the program writes and the
// report reads back, kept in one place below both so that the two never disagree.
#pragma once

#include <string_view>

namespace coursh {

// The trail's entries go to the activity log in dumps of this many.
inline constexpr int kTrailSize = 32;

// The fixed words of the activity log.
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

// The kind of the entry recorded after a batch file, and the file of the one after music.
inline constexpr std::string_view kReturnEntry = "RETURN";
// The file of the entry recorded when a question is left.
inline constexpr std::string_view kQuestionEndEntry = "END QAMC";

// The rules of the notes span the screen.
inline constexpr int kNotesRuleLength = 80;
// The first words of the notes banner and of each screen's note header.
inline constexpr std::string_view kNotesBannerTitle = "NEW START OF APPLICATION - SUBJECT FILE IS ";
inline constexpr std::string_view kMenuNoteLead = "MENU.FILE$ = ";
inline constexpr std::string_view kTextNoteLead = "TEXT.FILE$ = ";
inline constexpr std::string_view kJumpNoteLead = "JUMP.FILE$ = ";
inline constexpr std::string_view kQuestionNoteLead = "QAMC.FILE$ = ";
inline constexpr std::string_view kQuitScreenNote = "QUIT SCREEN";
inline constexpr std::string_view kShelloutScreenNote = "SHELLOUT SCREEN";

}  // namespace coursh
