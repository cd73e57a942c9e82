// The walk of labelled entries. A label is an item of its own on the screen: one too wide for
// the rest of its row moves whole to the next row, which is why its width is what counts.
#include "check/labelled_entries.h"

#include <utility>

#include "course/line_splitter.h"
#include "course/menu_reader.h"
#include "program/author_text.h"
#include "services/base/fatal_messages.h"
#include "services/console/keys.h"

namespace coursh {
namespace {

// An action line of one word: the menu takes it for an empty entry, whatever the word.
bool isOneWord(std::string_view line) {
  const SplitLine split = splitFields(line);
  return split.fieldCount < 2 && !split.fields[1].empty() && split.fields[1] != kEmptyEntry;
}

// Enter is the control code 13, which chooses entry 13, "M", like Ctrl-M: on a screen of 13
// entries or more a learner who presses Enter by habit opens it (Tab and Backspace choose entries
// 9 and 8 the same way, but are not pressed to go on).
struct ControlKey {
  int code;
  std::string_view name;
};
constexpr ControlKey kControlKeys[] = {
    {kKeyEnter, "Enter (Ctrl-M)"},
};

void warnOfControlKeys(CourseWalk& walk, const std::string& name,
                       const std::vector<LabelledEntry>& entries) {
  for (const ControlKey& key : kControlKeys) {
    if (key.code > static_cast<int>(entries.size())) continue;
    const LabelledEntry& entry = entries[static_cast<std::size_t>(key.code - 1)];
    const std::string letter(1, entryLetter(key.code));
    std::string message = std::string(key.name) + " chooses entry " + letter + " as well";
    message += entry.action.is(ActionKind::Quit)
                   ? ", which ends the course: a learner who presses it leaves at once"
                   : ": a learner who presses it opens that entry";
    walk.report.warning(walk.placeIn(name, entry.labelLine), std::move(message));
  }
}

// An action line that begins with a blank or a comma splits into an empty kind: the entry does
// nothing. What the author meant is the line without it, checked as if so written.
bool warnOfLeadingSeparator(CourseWalk& walk, const std::string& line, const Action& action,
                            const SourcePlace& place) {
  if (!action.kind.empty() || (action.file.empty() && action.extra.empty())) return false;
  const SplitLine split = splitFields(line);
  if (split.fieldCount < 2) return false;
  const std::string meant = split.rawLine.substr(split.fieldStarts[2]);
  walk.report.error(place,
                    "the action line begins with a blank or a comma, so its kind is empty "
                    "and choosing it does nothing: write " +
                        quotedName(meant));
  const SplitLine fixed = splitFields(meant);
  checkAction(walk, {fixed.fields[1], fixed.fields[2], fixed.fields[3]}, place, false);
  return true;
}

// Where a learner lands who chooses a text in the jump words of a question asked from a menu, a
// sequence or a function key: the text shows only when a text reader has run before in this
// run, and otherwise the box closes, the question ends and the learner is back where it was
// asked.
void warnOfTextAfterQuestion(CourseWalk& walk, const LabelledEntry& entry,
                             const SourcePlace& place) {
  walk.report.warning(place,
                      "the question is asked from a menu, a sequence or a function key, "
                      "where this text is shown only when the learner has read a text "
                      "earlier in the run; otherwise the box closes and the learner is back "
                      "where the question was asked: lead to " +
                          quotedName(entry.action.file) +
                          " through a sequence (the text, then a menu)");
}

}  // namespace

void reportReadError(CourseWalk& walk, const std::string& name, const ReadError& error,
                     std::string_view what, const std::string& pastEnd) {
  walk.report.error(walk.placeIn(name, error.line),
                    error.message == kInputPastEndOfFile
                        ? pastEnd
                        : std::string(what) + " cannot be read: the program stops with " +
                              quotedName(error.message));
}

void checkLabelledEntries(CourseWalk& walk, const std::string& name, std::size_t lineCount,
                          const std::vector<LabelledEntry>& entries, const EntryLayout& layout,
                          ShownTextCheck& shown, JumpUse use) {
  for (const LabelledEntry& entry : entries) {
    const std::string& line = entry.actionText;
    const SourcePlace place = walk.placeIn(name, entry.labelLine + 1);
    shown.line(entry.labelLine, entry.label);
    const std::size_t width = shownText(walk.program.state, entry.label).size();
    if (width > layout.labelWidth) {
      walk.report.warning(walk.placeIn(name, entry.labelLine),
                          "the label does not fit beside its letter (" + std::to_string(width) +
                              " characters, at most " + std::to_string(layout.labelWidth) + ")");
    }
    if (layout.oneWordIsEmpty && isOneWord(line)) {
      walk.report.warning(place, "the action line is the one word " + quotedName(line) +
                                     ", which makes an empty entry: an Action needs a kind and "
                                     "a file (" +
                                     quotedName(line + ",x") + ")");
    }
    checkCommandCut(walk, line, entry.action, place);
    if (warnOfLeadingSeparator(walk, line, entry.action, place)) continue;
    if (use == JumpUse::OfQuestionElsewhere && entry.action.is(ActionKind::Text)) {
      warnOfTextAfterQuestion(walk, entry, place);
    }
    if (!(layout.oneWordIsEmpty && entry.action.kind == kEmptyEntry)) {
      checkAction(walk, entry.action, place, false, use);
    }
  }
  warnOfControlKeys(walk, name, entries);
  const auto linesShown = static_cast<std::size_t>(layout.firstLabelLine - 1) +
                          2 * static_cast<std::size_t>(layout.shownEntries);
  if (lineCount > linesShown) {
    walk.report.warning(walk.placeIn(name, layout.firstLabelLine + 2 * layout.shownEntries),
                        std::string(layout.ignoredMessage));
  }
}

}  // namespace coursh
