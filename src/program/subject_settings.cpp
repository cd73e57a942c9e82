// The subject file's settings on the ProgramState: its fields are the settings the table applies
// to, taken out for one line and put back, so the table itself never sees the program.
#include "program/subject_settings.h"

#include <string>

#include "program/program_state.h"

namespace coursh {
namespace {

// Light grey on black, the colours of a screen without colours.
constexpr int kNoColorForeground = 7;
constexpr int kNoColorBackground = 0;

}  // namespace

SubjectSettings settingsOf(const ProgramState& state) {
  SubjectSettings settings;
  settings.menuNotes = state.menuNotes;
  settings.colors = state.colors;
  settings.functionKeyBindings = state.functionKeyBindings;
  settings.start = state.currentAction;
  settings.activityLogOn = state.activityLogOn;
  settings.notesLogOn = state.notesLogOn;
  settings.targetDrive = state.targetDrive;
  settings.targetDirectory = state.targetDirectory;
  settings.textInUtf8 = state.textInUtf8;
  return settings;
}

void takeSettings(ProgramState& state, SubjectSettings&& settings) {
  state.menuNotes = std::move(settings.menuNotes);
  state.colors = settings.colors;
  state.functionKeyBindings = std::move(settings.functionKeyBindings);
  state.currentAction = std::move(settings.start);
  state.activityLogOn = settings.activityLogOn;
  state.notesLogOn = settings.notesLogOn;
  state.targetDrive = std::move(settings.targetDrive);
  state.targetDirectory = std::move(settings.targetDirectory);
  state.textInUtf8 = settings.textInUtf8;
}

// The comments window, which no key colours, turns grey on black.
void applyNoColor(Program& program) {
  ProgramState& state = program.state;
  if (program.system.environmentValue("NO_COLOR").empty()) return;
  applySetting(program, splitFields(kMonochromeKey));
  state.colors.commentsForeground = kNoColorForeground;
  state.colors.commentsBackground = kNoColorBackground;
  state.noColor = true;
}

void applySetting(Program& program, const SplitLine& line) {
  ProgramState& state = program.state;
  SubjectSettings settings = settingsOf(state);
  const SettingEffect effect = applySettingLine(settings, line);
  takeSettings(state, std::move(settings));
  if (effect == SettingEffect::EndsProgram) endProgram(program);
  if (effect == SettingEffect::SetsEnvironment) program.system.setEnvironmentEntry(line.fields[2]);
}

}  // namespace coursh
