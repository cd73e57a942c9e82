// The resume file holds one action line, written to a new file and renamed over the old, so that
// a run that ends at any moment leaves the last menu or the one before it, never half a line. It
// is read back through the line splitter, as any action line of a menu is.
#include "logs/resume_point.h"

#include <string>

#include "program/line_splitter.h"
#include "program/program_state.h"
#include "services/files/path_lookup.h"
#include "services/files/state_files.h"

namespace coursh {
namespace {

constexpr std::string_view kResumeFileName = "/resume";
// An action line is far shorter; a longer file is no resume point of coursh's.
constexpr std::size_t kResumeFileLimit = 4096;

std::string resumeFile(const ProgramState& state) {
  return state.stateDirectory + std::string(kResumeFileName);
}

}  // namespace

void keepResumePoint(Program& program) {
  const ProgramState& state = program.state;
  if (state.stateDirectory.empty()) return;
  if (!makeDirectories(state.stateDirectory, kPrivateDirectoryMode)) return;
  replaceFile(resumeFile(state), "menu," + state.menuFile + "," + state.menuExtra + "\n");
}

void takeResumePoint(Program& program) {
  ProgramState& state = program.state;
  if (!state.options.resume || state.stateDirectory.empty()) return;
  std::optional<std::string> bytes = readSmallFile(resumeFile(state), kResumeFileLimit);
  if (!bytes) return;
  state.inputLine = bytes->substr(0, bytes->find_first_of("\r\n"));
  splitLine(program);
  if (state.fields[1] != "menu" || state.fields[2].empty()) return;
  if (!lookupPath(state.fields[2]).found) return;
  state.currentAction = {"menu", state.fields[2], state.fields[3]};
}

}  // namespace coursh
