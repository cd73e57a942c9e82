// The subject file: each line split into lower-case fields and applied at once as one setting, in
// file order, so a later line overrides an earlier one. A line whose first field is no key is a
// comment. Keys are compared in a fixed order, and at most one matches a line.
#include "startup/subject_file.h"

#include <string>
#include <string_view>

#include "program/line_splitter.h"
#include "program/program_state.h"
#include "services/base/text_ops.h"

namespace coursh {
namespace {

// The start Action keeps its extra only when the fourth field names a jump-word file.
constexpr std::string_view kJumpFileEnding = "jmp";
// Light grey on black, the colours of a screen without colours.
constexpr int kNoColorForeground = 7;
constexpr int kNoColorBackground = 0;

void applyBinding(ProgramState& state, std::size_t key) {
  if (state.fields[2].empty()) return;
  Action& binding = state.functionKeyBindings[key];
  binding.kind = state.fields[2];
  binding.file = state.fields[3];
  if (state.fieldCount > 3) binding.extra = state.fields[4];
}

void applyStart(Program& program) {
  ProgramState& state = program.state;
  // Without a kind or a file there is nothing to start: the program ends before any log opens.
  if (state.fields[2].empty() || state.fields[3].empty()) endProgram(program);
  state.currentAction.kind = state.fields[2];
  state.currentAction.file = state.fields[3];
  if (state.fieldCount > 3 && state.fields[4].ends_with(kJumpFileEnding)) {
    state.currentAction.extra = state.fields[4];
  }
}

void applyDirectory(ProgramState& state) {
  const std::string& path = state.fields[2];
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

// NO_COLOR (set and not empty) acts as a "monochrome" line after every line of the file, so no
// colour line can undo it; the comments window, which no key colours, turns grey on black.
void applyNoColor(Program& program) {
  ProgramState& state = program.state;
  if (program.system.environmentValue("NO_COLOR").empty()) return;
  applyMonochrome(state.colors);
  state.colors.commentsForeground = kNoColorForeground;
  state.colors.commentsBackground = kNoColorBackground;
  state.noColor = true;
}

}  // namespace

void readSubjectFile(Program& program) {
  ProgramState& state = program.state;
  program.files.openForReading(state.subjectFile, kContentChannel);
  while (!program.files.atEndOfFile(kContentChannel)) {
    state.inputLine = program.files.readLine(kContentChannel);
    splitLine(program);
    applySettingLine(program);
  }
  program.files.closeChannel(kContentChannel);
  applyNoColor(program);
}

void applySettingLine(Program& program) {
  ProgramState& state = program.state;
  const std::string& key = state.fields[1];
  for (std::size_t i = 0; i < kBindingKeys.size(); ++i) {
    if (key == kBindingKeys[i]) return applyBinding(state, i);
  }
  for (std::size_t i = 0; i < kMenuNoteKeys.size(); ++i) {
    if (key == kMenuNoteKeys[i]) {
      state.menuNotes[i] = state.fields[2];
      return;
    }
  }
  if (key == "start") return applyStart(program);
  if (key == "user.dat") {
    if (state.fields[2] == "off") state.activityLogOn = false;
    if (state.fields[2] == "on") state.activityLogOn = true;
    return;
  }
  if (key == "directory") return applyDirectory(state);
  if (key == "dospath") return program.system.setEnvironmentEntry(state.fields[2]);
  if (key == "user.notes") {
    if (state.fields[2] == "off") state.notesLogOn = false;
    return;
  }
  for (const ColorKey& color : kColorKeys) {
    if (key == color.key) {
      state.colors.*color.field = numberFromText(state.fields[2]);
      return;
    }
  }
  if (key == "monochrome") return applyMonochrome(state.colors);
  if (key == kEncodingKey && state.fields[2] == kUtf8Encoding) state.textInUtf8 = true;
}

}  // namespace coursh
