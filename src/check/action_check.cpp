// One Action as the dispatcher, the menu screen and the main loop would take it: its kind must be
// one the program knows, its file must open, and its command must fit the command interpreter.
// Menus, sequences and jump files are followed later, texts, questions and music at once.
#include <array>
#include <string>

#include "check/course_walk.h"
#include "course/line_splitter.h"
#include "course/ways_out.h"
#include "services/system/system.h"

namespace coursh {
namespace {

// The command as the interpreter gets it: up to its first line end, which a LF-ended line of a
// file of CR LF lines carries into the command together with the lines after it.
void checkCommandLine(CourseWalk& walk, const std::string& command, const SourcePlace& from) {
  const std::size_t lineEnd = command.find_first_of("\r\n");
  const std::string run = command.substr(0, lineEnd);
  if (lineEnd == 0) {
    walk.report.error(from, "the command begins with a line end: nothing is run");
    return;
  }
  if (lineEnd != std::string::npos) {
    walk.report.error(from, "the command runs on past a line end (a LF without its CR): only " +
                                quotedName(run) + " is run");
  }
  if (run.size() <= kMaxCommandLength) return;
  walk.report.error(from, "the command is " + std::to_string(run.size()) +
                              " bytes long, longer than " + std::to_string(kMaxCommandLength));
}

// A jump file that the learner can open: missing, it stops the program only when opened.
void followJumpFile(CourseWalk& walk, const std::string& name, const SourcePlace& from,
                    JumpUse use) {
  walk.follow({FileRole::Jump, name, from, Severity::Warning, use});
}

void checkQuestionAction(CourseWalk& walk, const Action& action, const SourcePlace& from,
                         bool inSequence, JumpUse use) {
  auto known = walk.questions.find(action.file);
  // A question that could not be opened is reported again where this Action names it.
  if (known != walk.questions.end() && !known->second.opened) {
    known->second = checkQuestionFile(walk, action.file, from);
  }
  if (known == walk.questions.end()) {
    known = walk.questions.emplace(action.file, checkQuestionFile(walk, action.file, from)).first;
  }
  const QuestionFacts& facts = known->second;
  if (!(inSequence ? facts.moreInSequence : facts.moreOutsideSequence)) return;
  if (action.extra.empty()) {
    walk.report.warning(from,
                        "the answers offer more information, but the question has no jump file");
    return;
  }
  followJumpFile(
      walk, action.extra, from,
      use == JumpUse::OfText ? JumpUse::OfQuestionFromText : JumpUse::OfQuestionElsewhere);
}

}  // namespace

void checkCommandCut(CourseWalk& walk, std::string_view line, const Action& action,
                     const SourcePlace& place) {
  if (!action.is(ActionKind::Shellp)) return;
  const SplitLine split = splitFields(line);
  const std::string_view shellp = kindText(ActionKind::Shellp);
  // "shellp" is the first field of an Action's line and the second of a binding's.
  const int field = split.fields[1] == shellp ? 1 : (split.fields[2] == shellp ? 2 : 0);
  if (field == 0) return;
  // What the author meant: the line from the first word after "shellp" on.
  const std::string meant = split.fieldCount > field && !split.fields[field + 1].empty()
                                ? split.lowerLine.substr(split.fieldStarts[field + 1])
                                : std::string();
  // A binding line hands on the separator after "shellp" too; a blank there does no harm.
  if (action.file == (field == 2 ? " " + meant : meant)) return;
  walk.report.warning(place, "the command is cut from a fixed column of the line and runs as " +
                                 quotedName(action.file) + ", not as " + quotedName(meant) +
                                 ": write the words up to the command with one blank after each");
}

void checkAction(CourseWalk& walk, const Action& action, const SourcePlace& from, bool inSequence,
                 JumpUse use) {
  const std::string& kind = action.kind;
  // An unbound key, an empty step: nothing to carry out.
  if (kind.empty()) return;
  switch (action.kindCode()) {
    case ActionKind::Batch:
      checkCommandLine(walk, action.file, from);
      return checkBatchFile(walk, action.file, from);
    case ActionKind::Shellp:
      return checkCommandLine(walk, action.file, from);
    case ActionKind::Shell:
    case ActionKind::Quit:
      return;
    case ActionKind::Other:
      walk.report.error(from, "unknown kind " + quotedName(kind));
      return;
    default:
      break;
  }
  // The kinds that name a file which the program opens.
  if (action.file.empty()) {
    walk.report.error(from, "the " + quotedName(kind) + " Action names no file");
    return;
  }
  if (action.is(ActionKind::Menu)) return walk.follow({FileRole::Menu, action.file, from});
  if (action.is(ActionKind::Sequence)) {
    return walk.follow({FileRole::Sequence, action.file, from});
  }
  if (action.is(ActionKind::Music)) return checkMusicFile(walk, action.file, from);
  if (action.is(ActionKind::Question)) {
    return checkQuestionAction(walk, action, from, inSequence, use);
  }
  const bool offersJumpWords = textOffersJumpWords(action.extra, inSequence);
  checkTextFile(walk, action.file, from, offersJumpWords);
  // Inside a sequence the text reader offers no jump words.
  if (offersJumpWords) {
    followJumpFile(walk, action.extra, from, JumpUse::OfText);
  }
}

}  // namespace coursh
