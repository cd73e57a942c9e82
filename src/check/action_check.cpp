// One Action as the dispatcher, the menu screen and the main loop would take it: its kind must be
// one the program knows, its file must open, and its command must fit the command interpreter.
// Menus, sequences and jump files are followed later, texts, questions and music at once.
#include <array>
#include <string>

#include "check/course_walk.h"
#include "services/system/system.h"

namespace coursh {
namespace {

constexpr std::string_view kNoJumpFile = "x";

// The kinds that name a file which the program opens; the others run a command or nothing.
constexpr std::array<std::string_view, 5> kFileKinds = {"menu", "sequence", "text", "qamc",
                                                        "music"};
constexpr std::array<std::string_view, 4> kOtherKinds = {"batch", "shellp", "shell", "quit"};

void checkCommandLength(CourseWalk& walk, const std::string& command, const SourcePlace& from) {
  if (command.size() <= kMaxCommandLength) return;
  walk.report.error(from, "the command is " + std::to_string(command.size()) +
                              " bytes long, longer than " + std::to_string(kMaxCommandLength));
}

// A jump file that the learner can open: missing, it stops the program only when opened.
void followJumpFile(CourseWalk& walk, const std::string& name, const SourcePlace& from) {
  walk.follow({FileRole::Jump, name, from, Severity::Warning});
}

void checkQuestionAction(CourseWalk& walk, const Action& action, const SourcePlace& from,
                         bool inSequence) {
  auto known = walk.questions.find(action.file);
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
  followJumpFile(walk, action.extra, from);
}

}  // namespace

void checkAction(CourseWalk& walk, const Action& action, const SourcePlace& from, bool inSequence) {
  const std::string& kind = action.kind;
  // An unbound key, an empty step: nothing to carry out.
  if (kind.empty()) return;
  if (isOneOf(kind, kOtherKinds)) {
    if (kind == "batch" || kind == "shellp") checkCommandLength(walk, action.file, from);
    return;
  }
  if (!isOneOf(kind, kFileKinds)) {
    walk.report.error(from, "unknown kind " + quotedName(kind));
    return;
  }
  if (action.file.empty()) {
    walk.report.error(from, "the " + quotedName(kind) + " Action names no file");
    return;
  }
  if (kind == "menu") return walk.follow({FileRole::Menu, action.file, from});
  if (kind == "sequence") return walk.follow({FileRole::Sequence, action.file, from});
  if (kind == "music") return checkMusicFile(walk, action.file, from);
  if (kind == "qamc") return checkQuestionAction(walk, action, from, inSequence);
  checkTextFile(walk, action.file, from);
  // Inside a sequence the text reader offers no jump words.
  if (!inSequence && !action.extra.empty() && action.extra != kNoJumpFile) {
    followJumpFile(walk, action.extra, from);
  }
}

}  // namespace coursh
