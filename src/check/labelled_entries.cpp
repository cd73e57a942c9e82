// The walk of labelled entries. A label is an item of its own on the screen: one too wide for
// the rest of its row moves whole to the next row, which is why its width is what counts.
#include "check/labelled_entries.h"

#include <utility>

#include "navigation/menu_file.h"
#include "program/author_text.h"

namespace coursh {
namespace {

// An action line of one word: the menu takes it for an empty entry, whatever the word.
bool isOneWord(std::string_view line) {
  return !line.empty() && line.find_first_of(" ,") == std::string_view::npos && line != "x" &&
         line != "X";
}

}  // namespace

void reportUnfinishedFile(CourseWalk& walk, const std::string& name, std::size_t lineCount,
                          std::string problem) {
  walk.program.files.closeAll();
  walk.report.error(walk.placeIn(name, static_cast<int>(lineCount)), std::move(problem));
}

void checkLabelledEntries(CourseWalk& walk, const std::string& name,
                          const std::vector<std::string>& lines,
                          const std::vector<LabelledEntry>& entries, const EntryLayout& layout,
                          ShownTextCheck& shown) {
  int labelLine = layout.firstLabelLine;
  for (const LabelledEntry& entry : entries) {
    const int actionLine = labelLine + 1;
    const std::string& line = lines[static_cast<std::size_t>(actionLine - 1)];
    const SourcePlace place = walk.placeIn(name, actionLine);
    shown.line(labelLine, entry.label);
    const std::size_t width = shownText(walk.program.state, entry.label).size();
    if (width > layout.labelWidth) {
      walk.report.warning(walk.placeIn(name, labelLine),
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
    labelLine += 2;
  }
  const auto linesShown = static_cast<std::size_t>(layout.firstLabelLine - 1) +
                          2 * static_cast<std::size_t>(layout.shownEntries);
  if (lines.size() > linesShown) {
    walk.report.warning(walk.placeIn(name, layout.firstLabelLine + 2 * layout.shownEntries),
                        std::string(layout.ignoredMessage));
  }
}

}  // namespace coursh
