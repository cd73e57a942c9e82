// The start location and the change of location. Both are carried out by the program itself: a
// child cannot change its parent's directory.
#include "program/change_location.h"

#include <string>

#include "program/program_state.h"

namespace coursh {
namespace {

constexpr char kDirectorySeparator = '\\';

// A drive command or a "CD " command, carried out by the program itself. It is not a command for
// the interpreter, so the length limit of command lines does not cut a deep directory short.
void changeBy(Program& program, const std::string& line) {
  System::LocationChange change = program.system.changeLocationByCommand(line);
  if (!change.handled) {
    runCommand(program, line);
    return;
  }
  // Relative names are taken from another directory now.
  program.files.names().forget();
  if (!change.message.empty()) program.console.writeLine(change.message);
}

}  // namespace

void saveStartLocation(Program& program) {
  ProgramState& state = program.state;
  // The whole directory, from the root: the quit screen changes back to it from wherever the
  // subject has moved the program, and a path without a leading separator would be relative.
  state.startDirectory = kDirectorySeparator + program.system.currentDirectory();
  const int drive = program.system.currentDrive() + 'A';
  if (drive >= 'A' && drive <= 'Z') state.startDrive = std::string(1, static_cast<char>(drive));
  state.startLocationSaved = true;
}

void changeLocation(Program& program) {
  ProgramState& state = program.state;
  if (!state.targetDrive.empty()) {
    if (state.targetDrive.back() != ':') state.targetDrive += ':';
    changeBy(program, state.targetDrive);
    state.targetDrive.clear();
  }
  if (!state.targetDirectory.empty()) {
    // Taken as written: from the root with a leading separator, else from the current directory.
    changeBy(program, "CD " + state.targetDirectory);
    state.targetDirectory.clear();
  }
}

}  // namespace coursh
