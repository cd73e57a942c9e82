// The words the three forms of the report share for what a log holds: the records of the CSV
// column "record" and of JSON, the dumps, the screens of notes and the two logs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/activity_log.h"
#include "report/notes_log.h"
#include "report/report_writer.h"

namespace coursh {

inline constexpr std::string_view kStartRecord = "start";
inline constexpr std::string_view kAnswerRecord = "answer";
inline constexpr std::string_view kNoteRecord = "note";
inline constexpr std::string_view kUnreadableRecord = "unreadable";
// A run that holds records of another run open at the same time.
inline constexpr std::string_view kInterleavedRecord = "mixed";
// A run whose final dump holds no quit entry of its own (LoggedRun::cutOff).
inline constexpr std::string_view kCutOffText = "cut off without quitting";

std::string_view recordName(EntryEvent event);
// The entry's record in its run: the last entry of a run cut off is "cut-off", not "end".
std::string_view recordName(const LoggedRun& run, const LoggedEntry& entry);
std::string_view recordName(VisitKind kind);
std::string_view dumpName(const LoggedDump& dump);
std::string_view screenName(NoteScreen screen);
std::string_view logKindName(LogKind kind);

// The answers of a run gathered per question file, files in the order they first appear.
std::vector<std::pair<std::string, std::vector<const LoggedAnswer*>>> answersPerFile(
    const LoggedRun& run);

// The lines of a note that the learner typed, less the empty ones that close the window.
std::size_t typedLineCount(const LoggedNote& note);

}  // namespace coursh
