// The four note lines at the foot of every menu tell the learner what the function keys do. A
// note names Fn where it holds "F", the digits of n and then anything but a digit, so
// "F10- QUIT" names F10 and not F1. F1 to F4 do something when bound, F8 while the notes log is
// on, F9 and F10 always; no other function key has a use.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "check/setting_lines.h"
#include "check/shown_text_check.h"
#include "services/base/ascii.h"

namespace coursh {
namespace {

constexpr int kFirstBoundKey = 1;
constexpr int kNotesKey = 8;
constexpr int kShellKey = 9;
constexpr int kQuitKey = 10;
// Past any function key, so that a long run of digits cannot overflow.
constexpr int kNoKey = 100;

// The function keys a note names, in order.
std::vector<int> keysNamed(std::string_view note) {
  std::vector<int> keys;
  for (std::size_t at = 0; at + 1 < note.size(); ++at) {
    if (note[at] != 'F' || !isAsciiDigit(note[at + 1])) continue;
    int key = 0;
    std::size_t digit = at + 1;
    for (; digit < note.size() && isAsciiDigit(note[digit]); ++digit) {
      key = key < kNoKey ? key * 10 + (note[digit] - '0') : kNoKey;
    }
    keys.push_back(key);
    at = digit - 1;
  }
  return keys;
}

bool isBoundKey(int key) {
  return key >= kFirstBoundKey && key < kFirstBoundKey + static_cast<int>(kBindingKeys.size());
}

// Why a named key does nothing, or "" when it does something.
std::string whyUseless(const ProgramState& state, int key) {
  if (isBoundKey(key)) {
    const auto index = static_cast<std::size_t>(key - kFirstBoundKey);
    if (!state.functionKeyBindings[index].kind.empty()) return {};
    return "no " + quotedName(kBindingKeys[index]) + " line binds it";
  }
  if (key == kNotesKey) return state.notesLogOn ? "" : "\"user.notes off\" turns the notes off";
  if (key == kShellKey || key == kQuitKey) return {};
  return "coursh gives that key no use";
}

}  // namespace

void checkNoteLines(CourseWalk& walk, const std::string& shownName, const SettingLines& lines) {
  const ProgramState& state = walk.program.state;
  std::array<bool, kBindingKeys.size()> named{};
  for (std::size_t i = 0; i < state.menuNotes.size(); ++i) {
    const std::string& note = state.menuNotes[i];
    const int line = lines.notes[i];
    // A note no line set is the default one, and has no line of its own.
    const SourcePlace place = {shownName, line == 0 ? 1 : line};
    const std::string which = (line == 0 ? "the default note line " : "note line ") +
                              std::to_string(i + 1) + (line == 0 ? " " + quotedName(note) : "");
    for (int key : keysNamed(note)) {
      if (isBoundKey(key)) named[static_cast<std::size_t>(key - kFirstBoundKey)] = true;
      const std::string why = whyUseless(state, key);
      if (why.empty()) continue;
      std::string message = which;
      message += " names F" + std::to_string(key) + ", but ";
      message += why;
      walk.report.warning(place, std::move(message));
    }
  }
  for (std::size_t i = 0; i < kBindingKeys.size(); ++i) {
    if (lines.bindings[i] == 0 || named[i]) continue;
    walk.report.warning({shownName, lines.bindings[i]},
                        "F" + std::to_string(i + kFirstBoundKey) +
                            " is bound, but no note line names it: the learner is never told");
  }
}

}  // namespace coursh
