// Start-up in its steps (defaults, command line, subject file, start location, resume point,
// logs) and the main loop, which runs menus and sequences until the program ends. The start
// location is saved before the first change of location, whichever step makes it.
#include "startup/start_up.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logs/journal.h"
#include "logs/log_place.h"
#include "logs/log_records.h"
#include "logs/resume_point.h"
#include "logs/trail.h"
#include "navigation/dispatcher.h"
#include "navigation/menu_screen.h"
#include "navigation/sequence_runner.h"
#include "program/change_location.h"
#include "program/line_splitter.h"
#include "program/program_state.h"
#include "services/base/text_ops.h"
#include "startup/subject_file.h"

namespace coursh {
namespace {

constexpr std::string_view kActivityLogName = "USER.DAT";
constexpr std::string_view kNotesLogName = "U-NOTES.DAT";
constexpr std::string_view kRedirectError = "ERROR IN REDIRECT MAIN, CANNOT FIND FILE";
// Sequences that hand on to sequences without a single key read between them (music, commands,
// kinds no row knows) would run for ever with nothing on the screen and no way to quit.
constexpr int kMaxSequencesWithoutKey = 1000;

// The subject path of the command line. Its directory becomes the working directory, and
// the file is then opened by its last part from there; subjectFile keeps the path as given.
// Returns the name to open, or an empty text when subjectFile itself names it.
std::string takeSubjectPath(Program& program) {
  ProgramState& state = program.state;
  std::string path = state.fields[1];
  if (path.size() >= 2 && path[1] == ':') {
    state.targetDrive = path.substr(0, 2);
    if (path.size() == 2) return {};
    path = path.substr(2);
  }
  // "\" and "/" both separate directories; the last of either ends the directory part.
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos) state.targetDirectory = path.substr(0, separator);
  state.subjectFile = path;
  if (state.targetDrive.empty() && state.targetDirectory.empty()) return {};

  saveStartLocation(program);
  const std::string before = program.system.currentDirectory();
  changeLocation(program);
  // A change that did not happen (no such directory) leaves the path as given valid from here.
  if (separator == std::string::npos || program.system.currentDirectory() == before) return {};
  return path.substr(separator + 1);
}

void openLogs(Program& program) {
  ProgramState& state = program.state;
  if (state.activityLogOn) {
    state.activityLogPath = openLogWhereItGoes(program, kActivityLogName, kActivityLogChannel);
    // What a killed run left waiting goes first, as the dump it would have written.
    openJournal(program);
    writeStartLines(program);
  }
  if (state.notesLogOn) {
    state.notesLogPath = openLogWhereItGoes(program, kNotesLogName, kNotesLogChannel);
    writeNotesBanner(program);
  }
}

}  // namespace

void startUp(Program& program) {
  program.navigator = &dispatcher();
  program.console.clearScreen();
  closeJournal(program);
  program.state = freshState(program.state.options);
  ProgramState& state = program.state;

  state.inputLine = program.system.commandLineTail();
  splitLine(program);
  // A subject path that holds blanks or commas came as one word: it is taken whole, folded as
  // the splitter folds, where the splitting would have cut it.
  const std::vector<std::string>& words = program.system.commandWords();
  if (!words.empty() && words[0].find_first_of(" ,") != std::string::npos) {
    state.fields[1] = lowerCase(words[0]);
  }
  std::string opened;
  if (!state.fields[1].empty()) opened = takeSubjectPath(program);
  // Only a drive alone is still waiting here ("c:" reads c:SUBJECT.DAT).
  state.subjectFile = state.targetDrive + state.subjectFile;
  if (opened.empty()) opened = state.subjectFile;

  // The file is read by the name that finds it from the working directory; the notes banner
  // shows the path as the learner gave it.
  const std::string given = state.subjectFile;
  state.subjectFile = opened;
  try {
    readSubjectFile(program);
  } catch (FatalError& error) {
    // The learner is told of the subject file by the name they gave it.
    if (error.file == opened) error.file = given;
    throw;
  }
  state.subjectFile = given;

  if (!state.startLocationSaved) saveStartLocation(program);
  changeLocation(program);
  // The course is the working directory from here on; the start records name what starts.
  findStateDirectory(program);
  takeResumePoint(program);
  openLogs(program);
}

void runMainLoop(Program& program) {
  ProgramState& state = program.state;
  int sequencesWithoutKey = 0;
  for (;;) {
    const Action next = state.currentAction;
    if (next.is(ActionKind::Menu)) {
      runMenuScreen(program, next.file, next.extra);
      continue;
    }
    if (next.is(ActionKind::Sequence)) {
      const std::uint64_t keysBefore = program.console.keysRead();
      runSequence(program, next.file, next.extra);
      state.sequenceRunning = false;
      sequencesWithoutKey = program.console.keysRead() == keysBefore ? sequencesWithoutKey + 1 : 0;
      if (sequencesWithoutKey < kMaxSequencesWithoutKey) continue;
      // A chain that never waits for a key ends as an Action the loop cannot run.
    }
    program.console.writeLine(kRedirectError);
    writeWaitingTrail(program);
    endProgram(program);
  }
}

}  // namespace coursh
