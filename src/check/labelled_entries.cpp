// The walk of labelled entries. A label is an item of its own on the screen: one too wide for
// the rest of its row moves whole to the next row, which is why its width is what counts.
#include "check/labelled_entries.h"

#include <utility>

#include "course/menu_reader.h"
#include "program/author_text.h"
#include "services/base/fatal_messages.h"

namespace coursh {
namespace {

// An action line of one word: the menu takes it for an empty entry, whatever the word.
bool isOneWord(std::string_view line) {
  return !line.empty() && line.find_first_of(" ,") == std::string_view::npos && line != "x" &&
         line != "X";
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
                          ShownTextCheck& shown) {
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
    if (!(layout.oneWordIsEmpty && entry.action.kind == kEmptyEntry)) {
      checkAction(walk, entry.action, place, false);
    }
  }
  const auto linesShown = static_cast<std::size_t>(layout.firstLabelLine - 1) +
                          2 * static_cast<std::size_t>(layout.shownEntries);
  if (lineCount > linesShown) {
    walk.report.warning(walk.placeIn(name, layout.firstLabelLine + 2 * layout.shownEntries),
                        std::string(layout.ignoredMessage));
  }
}

}  // namespace coursh
