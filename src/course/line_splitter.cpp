// The line field splitter. Fields are cut at runs of blanks and commas; the tails of "shellp" and
// note lines are then taken from fixed positions, whatever the line holds before them: authors'
// files rely on those exact cuts, including where a doubled separator moves them.
#include "course/line_splitter.h"

#include "course/action.h"
#include "services/base/text_ops.h"

namespace coursh {
namespace {

// "shellp" and one separator come before the command line of a "shellp" line.
constexpr int kShellpTailPosition = 8;
// A five-letter key, a separator, "shellp" and a separator come before it on a binding line.
constexpr int kSecondShellpTailPosition = 14;
// An eleven-letter note key and one separator come before the note text.
constexpr int kNoteTailPosition = 13;

bool isSeparator(char c) { return c == ' ' || c == ','; }

bool isNoteKey(std::string_view field) {
  for (std::string_view key : kMenuNoteKeys) {
    if (field == key) return true;
  }
  return false;
}

}  // namespace

SplitLine splitFields(std::string_view line) {
  SplitLine split;
  split.fieldCount = 1;
  // Starts as if a field had just been written, so a leading separator opens field 2.
  bool inText = true;

  split.rawLine = std::string(line);
  split.lowerLine = lowerCase(split.rawLine);

  for (std::size_t at = 0; at < split.lowerLine.size(); ++at) {
    const char c = split.lowerLine[at];
    if (isSeparator(c)) {
      if (inText) {
        ++split.fieldCount;
        inText = false;
      }
    } else {
      std::string& field = split.fields[split.fieldCount];
      if (field.empty()) split.fieldStarts[split.fieldCount] = at;
      field += c;
      inText = true;
    }
    if (split.fieldCount == kSplitFields) break;
  }

  const std::string_view shellp = kindText(ActionKind::Shellp);
  if (split.fields[1] == shellp) split.fields[2] = midText(split.lowerLine, kShellpTailPosition);
  if (split.fields[2] == shellp) {
    split.fields[3] = midText(split.lowerLine, kSecondShellpTailPosition);
  }
  if (isNoteKey(split.fields[1])) split.fields[2] = midText(split.rawLine, kNoteTailPosition);
  return split;
}

}  // namespace coursh
