// The table of fuzz targets, read by the libFuzzer driver and by the test of the kept cases.
#include "fuzz_targets.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace coursh::fuzz {

// Binds each target name to its entry point and gives the targets their shared way to fail. The
// driver looks its target up by name once, then calls the entry's run for every input; a property
// that breaks there ends the process through check. The entry points are declared here by hand, so
// a new target needs both a declaration and a table row.
void fuzzActivityLog(std::string_view bytes);
void fuzzAnswerKey(std::string_view bytes);
void fuzzAnswerScreens(std::string_view bytes);
void fuzzCheck(std::string_view bytes);
void fuzzCourseWalk(std::string_view bytes);
void fuzzGradebook(std::string_view bytes);
void fuzzJump(std::string_view bytes);
void fuzzKeyTokens(std::string_view bytes);
void fuzzLineEntry(std::string_view bytes);
void fuzzMenu(std::string_view bytes);
void fuzzMusicFile(std::string_view bytes);
void fuzzMusicString(std::string_view bytes);
void fuzzNumber(std::string_view bytes);
void fuzzPainter(std::string_view bytes);
void fuzzQuestion(std::string_view bytes);
void fuzzScreen(std::string_view bytes);
void fuzzSequence(std::string_view bytes);
void fuzzSplitter(std::string_view bytes);
void fuzzSubject(std::string_view bytes);
void fuzzTerminalKeys(std::string_view bytes);
void fuzzText(std::string_view bytes);
void fuzzTextFiles(std::string_view bytes);

namespace {

// The size must match the rows: with 23 and 22 rows, the last entry would have an empty name and a
// null run.
constexpr std::array<FuzzTarget, 22> kFuzzTargets = {{
    {"activity_log", fuzzActivityLog},
    {"answer_key", fuzzAnswerKey},
    {"answer_screens", fuzzAnswerScreens},
    {"check", fuzzCheck},
    {"course_walk", fuzzCourseWalk},
    {"gradebook", fuzzGradebook},
    {"jump", fuzzJump},
    {"key_tokens", fuzzKeyTokens},
    {"line_entry", fuzzLineEntry},
    {"menu", fuzzMenu},
    {"music_file", fuzzMusicFile},
    {"music_string", fuzzMusicString},
    {"number", fuzzNumber},
    {"painter", fuzzPainter},
    {"question", fuzzQuestion},
    {"screen", fuzzScreen},
    {"sequence", fuzzSequence},
    {"splitter", fuzzSplitter},
    {"subject", fuzzSubject},
    {"terminal_keys", fuzzTerminalKeys},
    {"text", fuzzText},
    {"text_files", fuzzTextFiles},
}};

}  // namespace

// The span views static storage, so it stays valid after the call.
std::span<const FuzzTarget> fuzzTargets() { return kFuzzTargets; }

// Names match exactly, case included; the pointer leads into the table and is never to be freed.
const FuzzTarget* fuzzTargetNamed(std::string_view name) {
  for (const FuzzTarget& target : kFuzzTargets) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

// Aborting rather than throwing keeps a target's own catch blocks from swallowing the failure, and
// unlike assert it works under NDEBUG too.
void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace coursh::fuzz
