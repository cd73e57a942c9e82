// The one program-wide record, ProgramState, with its initial values, and Program: that state
// together with the services of the run. Every operation of the program takes a Program&.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>

#include "course/action.h"
#include "course/color_scheme.h"
#include "course/line_splitter.h"
#include "log_format/log_format.h"
#include "program/navigator.h"
#include "services/base/one_based.h"
#include "services/services.h"

namespace coursh {

struct TrailEntry {
  std::string date;
  std::string time;
  std::string kind;
  std::string file;
  std::string extra;
};

// What the learner's command line and environment ask of the run, given before start-up, which
// keeps them: where the logs go, whether to start at the menu last seen, the secure mode.
struct RunOptions {
  // An absolute directory for the two logs; empty for the course's own directory.
  std::string logDirectory;
  bool resume = false;
  // No interactive command interpreter: F9 and "shell" entries only sound the bell.
  bool secure = false;
};

inline constexpr int kBackStackSize = 32;
inline constexpr int kBackStackKept = 20;

struct ProgramState {
  RunOptions options;
  std::string subjectFile = "SUBJECT.DAT";
  bool activityLogOn = true;
  bool notesLogOn = true;
  std::array<std::string, 4> menuNotes = {"F1 - PROGRAM HELP MENU", "F2 - SUBJECT MAIN MENU",
                                          "F9 - SHELL TO DOS", "F10- QUIT"};
  ColorScheme colors;
  // "encoding utf-8" in the subject file: the menus, texts, questions, jump words and note lines of
  // the course are UTF-8, shown through the glyphs of code page 437. The files' bytes stay as
  // they are everywhere else (names, log records).
  bool textInUtf8 = false;
  // F1 to F4 at positions 0 to 3.
  std::array<Action, 4> functionKeyBindings;
  Action currentAction;

  // The line splitter's input and results; fields[1] to fields[10] (fields[0] is unused).
  std::string inputLine;
  std::string rawLine;
  OneBased<std::string, kSplitFields> fields;
  int fieldCount = 0;

  Key lastKey;
  int keyCode = 0;
  std::string menuFile;
  std::string menuExtra;
  std::string sequenceFile;
  std::string sequenceExtra;
  bool sequenceRunning = false;
  bool questionRunning = false;

  Action trailAction;
  // Positions 1 to 32 are used; trailCount entries wait to be dumped.
  OneBased<TrailEntry, kTrailSize> trail;
  int trailCount = 0;
  // Position 0 always holds the empty Action; backCount is the top.
  OneBased<Action, kBackStackSize> backStack;
  int backCount = 0;

  std::string textFile;
  std::string textJumpFile;
  std::string questionFile;
  std::string questionJumpFile;
  std::string musicFile;
  std::string jumpFile;
  bool textReaderFlag = false;

  std::string targetDrive;
  std::string targetDirectory;
  std::string startDrive;
  std::string startDirectory;
  // True once saveStartLocation has run in this start-up.
  bool startLocationSaved = false;
  // The real path of the course's directory, as start-up found it; empty when it has none.
  std::string courseDirectory;
  // This learner's own folder of coursh ($XDG_STATE_HOME/coursh: the resume points, the
  // journal), and in it the course's own directory, made only when a log must go there; both
  // empty when the environment names no home, or names one that is not there.
  std::string stateRoot;
  std::string stateDirectory;
  // The resume point kept for this course ("menu,FILE,EXTRA"), so that it is written only when
  // the menu shown changes.
  std::string resumeLine;
  // The journal of this run's waiting trail entries, held under its lock, with its folder and
  // its name there, the size of its opening records and the generation they name; -1 when none
  // is kept. A kept journal (the learner's one journal of the log) stays when the run ends; a
  // run's own, made while another run holds that one, goes.
  int journalFd = -1;
  int journalFolderFd = -1;
  std::string journalName;
  off_t journalOpening = 0;
  std::uint64_t journalGeneration = 0;
  bool journalKept = false;
  // The files the two logs are written to; empty while a log is off.
  std::string activityLogPath;
  std::string notesLogPath;
  // Set on the way out (a "quit" Action, or "Y" on the quit confirmation): the trail entry recorded
  // then writes the final dump. A file that merely happens to be named "quit" does not end the
  // trail.
  bool quitting = false;
  // NO_COLOR asked for a screen without colours: the colour lines of texts keep the text colour.
  bool noColor = false;
};

// The state a run starts from: every field at its first value, and the options of the run. Made by
// the default constructor, not as the aggregate `ProgramState{}`: GCC 12 at -O3 loses track of
// which members so large an aggregate initialisation has made, and warns that a string may be
// destroyed unmade (-Wmaybe-uninitialized, false, in every release build).
inline ProgramState freshState(const RunOptions& options) {
  ProgramState state;
  state.options = options;
  return state;
}

// The channels of the program's files.
inline constexpr int kContentChannel = 1;
inline constexpr int kActivityLogChannel = 2;
inline constexpr int kNotesLogChannel = 3;

struct Program : Services {
  ProgramState state;
  // The dispatcher, for the screens that cannot include it; set by start-up.
  const Navigator* navigator = nullptr;
};

}  // namespace coursh
