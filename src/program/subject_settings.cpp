// The settings of the subject file, each applied at once, in file order, so a later line
// overrides an earlier one. Keys are compared in a fixed order, and at most one matches a line.
#include "program/subject_settings.h"

#include <string>
#include <string_view>

#include "program/program_state.h"
#include "services/base/text_ops.h"

namespace coursh {
namespace {

// The start Action keeps its extra only when the fourth field names a jump-word file.
constexpr std::string_view kJumpFileEnding = "jmp";
// Light grey on black, the colours of a screen without colours.
constexpr int kNoColorForeground = 7;
constexpr int kNoColorBackground = 0;

void applyBinding(ProgramState& state, const SplitLine& line, std::size_t key) {
  if (line.fields[2].empty()) return;
  Action& binding = state.functionKeyBindings[key];
  binding.kind = line.fields[2];
  binding.file = line.fields[3];
  if (line.fieldCount > 3) binding.extra = line.fields[4];
}

void applyStart(Program& program, const SplitLine& line) {
  ProgramState& state = program.state;
  // Without a kind or a file there is nothing to start: the program ends before any log opens.
  if (line.fields[2].empty() || line.fields[3].empty()) endProgram(program);
  state.currentAction.kind = line.fields[2];
  state.currentAction.file = line.fields[3];
  if (line.fieldCount > 3 && line.fields[4].ends_with(kJumpFileEnding)) {
    state.currentAction.extra = line.fields[4];
  }
}

void applyDirectory(ProgramState& state, const SplitLine& line) {
  const std::string& path = line.fields[2];
  if (path.size() >= 2 && path[1] == ':') {
    state.targetDrive = path.substr(0, 2);
    state.targetDirectory = path.substr(2);
    return;
  }
  state.targetDirectory = path;
}

void applyMonochrome(ColorScheme& colors) {
  for (const ColorKey& color : kColorKeys) colors.*color.field = color.monochrome;
}

}  // namespace

// The comments window, which no key colours, turns grey on black.
void applyNoColor(Program& program) {
  ProgramState& state = program.state;
  if (program.system.environmentValue("NO_COLOR").empty()) return;
  applyMonochrome(state.colors);
  state.colors.commentsForeground = kNoColorForeground;
  state.colors.commentsBackground = kNoColorBackground;
  state.noColor = true;
}

void applySetting(Program& program, const SplitLine& line) {
  ProgramState& state = program.state;
  const std::string& key = line.fields[1];
  for (std::size_t i = 0; i < kBindingKeys.size(); ++i) {
    if (key == kBindingKeys[i]) return applyBinding(state, line, i);
  }
  for (std::size_t i = 0; i < kMenuNoteKeys.size(); ++i) {
    if (key == kMenuNoteKeys[i]) {
      state.menuNotes[i] = line.fields[2];
      return;
    }
  }
  if (key == "start") return applyStart(program, line);
  if (key == "user.dat") {
    if (line.fields[2] == "off") state.activityLogOn = false;
    if (line.fields[2] == "on") state.activityLogOn = true;
    return;
  }
  if (key == "directory") return applyDirectory(state, line);
  if (key == "dospath") return program.system.setEnvironmentEntry(line.fields[2]);
  if (key == "user.notes") {
    if (line.fields[2] == "off") state.notesLogOn = false;
    return;
  }
  for (const ColorKey& color : kColorKeys) {
    if (key == color.key) {
      state.colors.*color.field = numberFromText(line.fields[2]);
      return;
    }
  }
  if (key == "monochrome") return applyMonochrome(state.colors);
  if (key == kEncodingKey && line.fields[2] == kUtf8Encoding) state.textInUtf8 = true;
}

}  // namespace coursh
