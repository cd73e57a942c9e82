// The subject file, read by its reader and applied line by line with the program's own settings
// code, on the checker's Program. What that code leaves in ProgramState (the start Action, the
// bindings, the colours, the directory) is then checked as start-up and the screens would use it.
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "check/course_walk.h"
#include "check/setting_lines.h"
#include "check/shown_text_check.h"
#include "course/answer_key_reader.h"
#include "course/subject_reader.h"
#include "course/subject_settings.h"
#include "program/change_location.h"
#include "program/subject_settings.h"
#include "services/base/program_end.h"

namespace coursh {
namespace {

constexpr std::size_t kBindings = kBindingKeys.size();
// What a UTF-8 editor may put before the first line; the first key is then no key.
constexpr std::string_view kByteOrderMarkBytes = "\xef\xbb\xbf";

// An unknown key this close to a colour or note key is taken for a misspelling of it.
constexpr std::size_t kMisspellingDistance = 2;
constexpr std::array<std::string_view, 3> kLookalikePrefixes = {"color", "colour", "menu.note"};

bool isSettingKey(std::string_view word) { return settingKeyOf(word).has_value(); }

// Edits (insert, delete, change, swap of neighbours) from one text to the other.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t change = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// Whether `word` is `key` with one slip of a finger: a letter dropped, doubled or changed, or two
// neighbours swapped.
bool isOneSlipFrom(std::string_view word, std::string_view key) {
  if (word == key) return false;
  if (word.size() + 1 == key.size()) {
    for (std::size_t i = 0; i < key.size(); ++i) {
      if (word == std::string(key.substr(0, i)) + std::string(key.substr(i + 1))) return true;
    }
    return false;
  }
  if (word.size() == key.size() + 1) {
    for (std::size_t i = 0; i < key.size(); ++i) {
      if (word == std::string(key.substr(0, i + 1)) + std::string(key.substr(i))) return true;
    }
    return false;
  }
  if (word.size() != key.size()) return false;
  std::size_t first = 0;
  while (word[first] == key[first]) ++first;
  if (word.substr(first + 1) == key.substr(first + 1)) return true;
  return first + 1 < word.size() && word[first] == key[first + 1] &&
         word[first + 1] == key[first] && word.substr(first + 2) == key.substr(first + 2);
}

// The colour or note key (or "monochrome") that an unknown key was meant to be, if it looks like
// one.
std::optional<std::string_view> meantKey(std::string_view word) {
  std::optional<std::string_view> best;
  std::size_t bestDistance = kMisspellingDistance + 1;
  auto consider = [&](std::string_view key) {
    // Lengths further apart than the distance allowed cannot be that close.
    const std::size_t apart =
        word.size() > key.size() ? word.size() - key.size() : key.size() - word.size();
    if (apart > kMisspellingDistance) return;
    std::size_t distance = editDistance(word, key);
    if (distance < bestDistance) {
      best = key;
      bestDistance = distance;
    }
  };
  for (const ColorKey& color : kColorKeys) consider(color.key);
  for (std::string_view key : kMenuNoteKeys) consider(key);
  consider(kMonochromeKey);
  if (best) return best;
  for (std::string_view prefix : kLookalikePrefixes) {
    if (word.starts_with(prefix)) return std::string_view();
  }
  return std::nullopt;
}

// Whether the rest of the line is what `key` takes: a kind for the start and the bindings, a
// value the table finds no fault with for the others, nothing for "monochrome".
bool takesTheRest(const SettingKey& key, const SplitLine& split) {
  const std::string& value = split.fields[2];
  switch (key.takes) {
    case SettingTakes::Start:
    case SettingTakes::Binding:
      return actionKindOf(value) != ActionKind::Other;
    case SettingTakes::Nothing:
      return split.fieldCount == 1;
    case SettingTakes::OnOrOff:
    case SettingTakes::Off:
    case SettingTakes::Encoding:
      return !settingValueProblem(key, split);
    default:
      return split.fieldCount == 2 && !value.empty();
  }
}

// The other key a first field was meant to be: one slip of a finger from it (f1flie, strat,
// usr.dat), on a line whose rest that key takes, so that a comment ("Stars of the north") is
// never taken for a setting.
std::optional<std::string_view> slippedKey(const SplitLine& split) {
  const std::string& word = split.fields[1];
  for (std::string_view key : allSettingKeys()) {
    const std::optional<SettingKey> known = settingKeyOf(key);
    if (known->takes == SettingTakes::Colour || known->takes == SettingTakes::NoteText) continue;
    if (isOneSlipFrom(word, key) && takesTheRest(*known, split)) return key;
  }
  return std::nullopt;
}

void checkKeyForm(CourseWalk& walk, const SplitLine& split, const SourcePlace& place) {
  const std::string& key = split.fields[1];
  if (key.empty()) {
    if (split.fieldCount > 1 && isSettingKey(split.fields[2])) {
      walk.report.warning(
          place, quotedName(split.fields[2]) + " after a leading blank or comma is ignored");
    }
    return;
  }
  if (isSettingKey(key)) return;
  std::optional<std::string_view> meant = meantKey(key);
  if (!meant) meant = slippedKey(split);
  if (!meant) return;
  std::string message = "unknown key " + quotedName(key) + " is ignored";
  if (!meant->empty()) message += "; did you mean " + quotedName(*meant) + "?";
  walk.report.warning(place, message);
}

void noteWhereSet(const SplitLine& split, int line, SettingLines& lines) {
  const std::string& key = split.fields[1];
  if (key == kStartKey) lines.anyStart = true;
  if (key == kStartKey && !split.fields[2].empty() && !split.fields[3].empty()) lines.start = line;
  if (key == "directory") lines.directory = line;
  for (std::size_t i = 0; i < kBindingKeys.size(); ++i) {
    if (key == kBindingKeys[i] && !split.fields[2].empty()) lines.bindings[i] = line;
  }
  for (std::size_t i = 0; i < kColorKeys.size(); ++i) {
    if (key == kColorKeys[i].key || key == kMonochromeKey) lines.colors[i] = line;
  }
  for (std::size_t i = 0; i < kMenuNoteKeys.size(); ++i) {
    if (key == kMenuNoteKeys[i]) lines.notes[i] = line;
  }
}

// A value that the key does not take changes nothing, silently (a misspelt "off" leaves the log
// on), or stops the program; what the program then does with the line is the table's own.
void applyLine(CourseWalk& walk, SubjectSettings& settings, const SplitLine& split,
               const SourcePlace& place, SettingLines& lines) {
  checkKeyForm(walk, split, place);
  noteWhereSet(split, place.line, lines);
  const std::optional<SettingKey> key = settingKeyOf(split.fields[1]);
  if (!key) return;
  if (std::optional<SettingProblem> problem = settingValueProblem(*key, split)) {
    if (problem->fatal) {
      walk.report.error(place, std::move(problem->message));
    } else {
      walk.report.warning(place, std::move(problem->message));
    }
  }
  try {
    applySettingLine(settings, split);
  } catch (const FatalError& error) {
    walk.report.error(place, "the program stops here with " + quotedName(error.message));
  }
  if (key->takes != SettingTakes::Binding) return;
  for (std::size_t i = 0; i < kBindingKeys.size(); ++i) {
    if (split.fields[1] == kBindingKeys[i]) {
      checkCommandCut(walk, split.rawLine, settings.functionKeyBindings[i], place);
    }
  }
}

// The change of location that start-up makes after reading, with the program's own code.
void changeToDirectory(CourseWalk& walk, const std::string& shown, const SettingLines& lines) {
  ProgramState& state = walk.program.state;
  if (state.targetDrive.empty() && state.targetDirectory.empty()) return;
  const std::string directory = state.targetDirectory;
  std::error_code error;
  const std::filesystem::path before = std::filesystem::current_path(error);
  try {
    changeLocation(walk.program);
  } catch (const FatalError& failure) {
    walk.report.error({shown, lines.directory},
                      "the program stops here with " + quotedName(failure.message));
    return;
  }
  walk.directoryChanged();
  if (!directory.empty() && std::filesystem::current_path(error) == before) {
    walk.report.warning(
        {shown, lines.directory},
        "directory " + quotedName(directory) + " cannot be found; files are looked for here");
  }
}

}  // namespace

bool checkSubject(CourseWalk& walk, const std::string& name, std::string& why) {
  std::string bytes;
  try {
    bytes = readWholeFile(walk.program.files, name);
  } catch (const FatalError& error) {
    why = error.message;
    return false;
  }
  const std::vector<std::string> lines = linesOf(bytes);
  walk.firstVisit(FileRole::Subject, name);
  // Named as found from here: the change of directory below moves the checker away.
  const std::string shown = walk.placeIn(name, 1).file;
  walk.report.countFile(shown);
  warnOfBareLineFeeds(walk.report, shown, lines);
  warnOfEarlyEnd(walk, name, bytes);

  if (!lines.empty() && lines.front().starts_with(kByteOrderMarkBytes)) {
    walk.report.warning({shown, 1},
                        "the file begins with a byte order mark, which makes its first "
                        "line no setting: save the file without one");
  }

  SettingLines where;
  MemoryLines source(bytes);
  const std::vector<SubjectLine> settings = readSubjectLines(source).content;
  SubjectSettings applied = settingsOf(walk.program.state);
  for (const SubjectLine& line : settings) {
    applyLine(walk, applied, line.split, {shown, line.line}, where);
  }
  takeSettings(walk.program.state, std::move(applied));
  walk.report.setNamesInUtf8(walk.program.state.textInUtf8);
  if (std::optional<AnswerKeyName> key = answerKeyNamed(settings)) {
    readAnswerKeyOf(walk, *key, {shown, key->line});
  }
  checkColors(walk, shown, where);
  checkNoteLines(walk, shown, where);
  ShownTextCheck notes(walk, name);
  for (std::size_t i = 0; i < where.notes.size(); ++i) {
    if (where.notes[i] != 0) notes.line(where.notes[i], walk.program.state.menuNotes[i]);
  }
  changeToDirectory(walk, shown, where);

  const ProgramState& state = walk.program.state;
  const Action start = state.currentAction;
  if (where.start == 0) {
    if (!where.anyStart)
      walk.report.error({shown, 1}, "no \"start\" line: the program has nothing to start");
  } else if (!start.is(ActionKind::Menu) && !start.is(ActionKind::Sequence)) {
    walk.report.error({shown, where.start}, "the start Action " + quotedName(start.kind) +
                                                " is neither a menu nor a sequence");
  } else {
    checkAction(walk, start, {shown, where.start}, false);
  }
  const std::array<Action, kBindings> bindings = state.functionKeyBindings;
  for (std::size_t key = 0; key < bindings.size(); ++key) {
    if (where.bindings[key] != 0)
      checkAction(walk, bindings[key], {shown, where.bindings[key]}, false);
  }
  return true;
}

}  // namespace coursh
