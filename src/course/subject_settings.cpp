// The settings table and how each key applies. Keys are compared in the table's order, and at
// most one matches a line.
#include "course/subject_settings.h"

#include <algorithm>

#include "course/answer_key_reader.h"
#include "services/base/ascii.h"
#include "services/base/text_ops.h"

namespace coursh {
namespace {

// The start Action keeps its extra only when the fourth field names a jump-word file.
constexpr std::string_view kJumpFileEnding = "jmp";

// The takes column picks the case in applyOther and settingValueProblem, so a key added here needs
// a kind that both handle. The row count is also written as the 12 in kSettingKeyCount; the two
// must change together, because allSettingKeys sizes its array by that constant and copies every
// row into it.
constexpr std::array<SettingKey, 12> kOtherKeys = {{
    {kMenuNoteKeys[0], SettingTakes::NoteText},
    {kMenuNoteKeys[1], SettingTakes::NoteText},
    {kMenuNoteKeys[2], SettingTakes::NoteText},
    {kMenuNoteKeys[3], SettingTakes::NoteText},
    {kStartKey, SettingTakes::Start},
    {"user.dat", SettingTakes::OnOrOff},
    {"directory", SettingTakes::Directory},
    {"dospath", SettingTakes::EnvironmentEntry},
    {"user.notes", SettingTakes::Off},
    {kMonochromeKey, SettingTakes::Nothing},
    {kEncodingKey, SettingTakes::Encoding},
    {kAnswerKeySetting, SettingTakes::FileName},
}};

void applyBinding(SubjectSettings& settings, const SplitLine& line, std::size_t key) {
  // A line without a kind leaves the whole binding as it was, so a bare "f2file" does not unbind
  // the key.
  if (line.fields[2].empty()) return;
  Action& binding = settings.functionKeyBindings[key];
  binding.kind = line.fields[2];
  binding.file = line.fields[3];
  // With three fields or fewer the extra is not touched: one set by an earlier line for the same
  // key stays beside the new kind and file.
  if (line.fieldCount > 3) binding.extra = line.fields[4];
}

SettingEffect applyStart(SubjectSettings& settings, const SplitLine& line) {
  // Both fields are tested before anything is stored, so a line that ends the program leaves the
  // earlier start Action unchanged.
  if (line.fields[2].empty() || line.fields[3].empty()) return SettingEffect::EndsProgram;
  settings.start.kind = line.fields[2];
  settings.start.file = line.fields[3];
  // A fourth field with another ending is passed over without a problem, and start.extra keeps the
  // value it had.
  if (line.fieldCount > 3 && line.fields[4].ends_with(kJumpFileEnding)) {
    settings.start.extra = line.fields[4];
  }
  return SettingEffect::None;
}

void applyDirectory(SubjectSettings& settings, const std::string& path) {
  // A colon as second character marks a drive: "c:\course" gives drive "c:" and directory
  // "\course", and "c:" alone gives an empty directory. The size test comes first so that path[1]
  // exists.
  if (path.size() >= 2 && path[1] == ':') {
    settings.targetDrive = path.substr(0, 2);
    settings.targetDirectory = path.substr(2);
    return;
  }
  // Without a drive only the directory changes, and a drive set by an earlier line stays in force.
  settings.targetDirectory = path;
}

void applyMonochrome(ColorScheme& colors) {
  // Every colour in the table is overwritten, so colour lines above "monochrome" lose their effect
  // while those below it still change single fields.
  for (const ColorKey& color : kColorKeys) colors.*color.field = color.monochrome;
}

SettingEffect applyOther(SubjectSettings& settings, const SplitLine& line, const SettingKey& key) {
  const std::string& value = line.fields[2];
  switch (key.takes) {
    case SettingTakes::NoteText: {
      // The search finds its key because the NoteText rows of kOtherKeys are built from
      // kMenuNoteKeys itself. A NoteText row with any other key would give an index past the last
      // note.
      const auto note = std::find(kMenuNoteKeys.begin(), kMenuNoteKeys.end(), key.key);
      settings.menuNotes[static_cast<std::size_t>(note - kMenuNoteKeys.begin())] = value;
      return SettingEffect::None;
    }
    case SettingTakes::Start:
      return applyStart(settings, line);
    case SettingTakes::OnOrOff:
      // Any other word matches neither test and leaves the setting as it stood.
      if (value == "off") settings.activityLogOn = false;
      if (value == "on") settings.activityLogOn = true;
      return SettingEffect::None;
    case SettingTakes::Directory:
      applyDirectory(settings, value);
      return SettingEffect::None;
    case SettingTakes::EnvironmentEntry:
      // Nothing is stored in the settings; the caller has to act on the returned effect.
      return SettingEffect::SetsEnvironment;
    case SettingTakes::Off:
      // This switch goes one way: after "off", a later "user.notes on" does not turn the notes log
      // on again.
      if (value == "off") settings.notesLogOn = false;
      return SettingEffect::None;
    case SettingTakes::Nothing:
      applyMonochrome(settings.colors);
      return SettingEffect::None;
    case SettingTakes::Encoding:
      if (value == kUtf8Encoding) settings.textInUtf8 = true;
      return SettingEffect::None;
    // Bindings and colours are applied in applySettingLine before it calls this function, and a
    // file name changes no setting here.
    case SettingTakes::Binding:
    case SettingTakes::Colour:
    case SettingTakes::FileName:
      return SettingEffect::None;
  }
  return SettingEffect::None;
}

// Whether numberFromText finds a number in `text` rather than reading it as 0.
bool holdsNumber(std::string_view text) {
  // One digit anywhere is enough: "x7" counts as holding a number, "blue" and an empty text do
  // not.
  return std::any_of(text.begin(), text.end(), [](char c) { return isAsciiDigit(c); });
}

// What the environment service misses in an entry: it takes NAME=VALUE, or NAME and a blank before
// the value, and a split field holds no blank. Empty when it takes the entry.
std::string_view environmentEntryFault(std::string_view entry) {
  // Only the first "=" matters, so "A=B=C" passes, and so does "A=" with nothing after it.
  const std::size_t separator = entry.find('=');
  if (separator == std::string_view::npos) return "has no \"=\"";
  if (separator == 0) return "names nothing before its \"=\"";
  return {};
}

}  // namespace

// The comparison is exact, case included, so the word must already be in lower case. The key in
// the result is the table's own text, not a view of the argument, and stays valid after the line
// is gone.
std::optional<SettingKey> settingKeyOf(std::string_view word) {
  for (std::string_view key : kBindingKeys) {
    if (word == key) return SettingKey{key, SettingTakes::Binding};
  }
  for (const SettingKey& key : kOtherKeys) {
    if (word == key.key) return key;
  }
  for (const ColorKey& color : kColorKeys) {
    if (word == color.key) return SettingKey{color.key, SettingTakes::Colour};
  }
  return std::nullopt;
}

// The keys come in the order in which settingKeyOf tries them. The three loops together fill
// exactly kSettingKeyCount places.
std::array<std::string_view, kSettingKeyCount> allSettingKeys() {
  std::array<std::string_view, kSettingKeyCount> keys{};
  std::size_t at = 0;
  for (std::string_view key : kBindingKeys) keys[at++] = key;
  for (const SettingKey& key : kOtherKeys) keys[at++] = key.key;
  for (const ColorKey& color : kColorKeys) keys[at++] = color.key;
  return keys;
}

SettingEffect applySettingLine(SubjectSettings& settings, const SplitLine& line) {
  const std::string& word = line.fields[1];
  const std::optional<SettingKey> key = settingKeyOf(word);
  if (!key) return SettingEffect::None;
  if (key->takes == SettingTakes::Binding) {
    // The key came from kBindingKeys through settingKeyOf, so it is found, and its position is the
    // index of the binding: "f3file" gives 2.
    const auto binding = std::find(kBindingKeys.begin(), kBindingKeys.end(), key->key);
    applyBinding(settings, line, static_cast<std::size_t>(binding - kBindingKeys.begin()));
    return SettingEffect::None;
  }
  if (key->takes == SettingTakes::Colour) {
    for (const ColorKey& color : kColorKeys) {
      if (word == color.key) settings.colors.*color.field = numberFromText(line.fields[2]);
    }
    return SettingEffect::None;
  }
  return applyOther(settings, line, *key);
}

// Each case restates the test that applySettingLine and its helpers make, without applying
// anything. A change to what a key accepts has to be made in both places, or the checker will
// disagree with the run.
std::optional<SettingProblem> settingValueProblem(const SettingKey& key, const SplitLine& line) {
  const std::string& value = line.fields[2];
  const std::string quoted = "\"" + value + "\"";
  const std::string named = "\"" + std::string(key.key) + "\"";
  switch (key.takes) {
    case SettingTakes::Start:
      if (!value.empty() && !line.fields[3].empty()) return std::nullopt;
      // With both fields missing, only the kind is named, since the value is looked at first.
      return SettingProblem{std::string("the \"start\" line names no ") +
                                (value.empty() ? "kind" : "file") + ": the program ends here",
                            true};
    case SettingTakes::OnOrOff:
      if (value == "on" || value == "off") return std::nullopt;
      return SettingProblem{named + " takes \"on\" or \"off\": " + quoted + " changes nothing"};
    case SettingTakes::Off:
      if (value == "off") return std::nullopt;
      return SettingProblem{named + " takes only \"off\": " + quoted + " changes nothing"};
    case SettingTakes::Encoding:
      if (value == kUtf8Encoding) return std::nullopt;
      return SettingProblem{named + " takes only \"" + std::string(kUtf8Encoding) +
                            "\": " + quoted + " changes nothing"};
    case SettingTakes::Colour:
      if (holdsNumber(value)) return std::nullopt;
      return SettingProblem{named + " takes a colour number: " + quoted +
                            " is no number and gives colour 0 (black)"};
    case SettingTakes::EnvironmentEntry: {
      const std::string_view fault = environmentEntryFault(value);
      if (fault.empty()) return std::nullopt;
      return SettingProblem{named + " takes NAME=VALUE, and " + quoted + " " + std::string(fault) +
                                ": the program stops here with \"Illegal function call\"",
                            true};
    }
    case SettingTakes::Binding:
    case SettingTakes::NoteText:
    case SettingTakes::Directory:
    case SettingTakes::Nothing:
    case SettingTakes::FileName:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace coursh
