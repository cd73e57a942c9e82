// The answer key against the course: each line must name a question file the course reaches and
// only letters that question has; a question the course reaches with no line is a warning, made
// only when the course has a key at all. The key is read with the reader the gradebook uses.
#include <map>
#include <string>

#include "check/course_walk.h"
#include "course/line_source.h"
#include "services/base/program_end.h"

namespace coursh {

void readAnswerKeyOf(CourseWalk& walk, const AnswerKeyName& named, const SourcePlace& from) {
  std::string bytes;
  try {
    bytes = readWholeFile(walk.program.files, named.file);
  } catch (const FatalError& error) {
    walk.program.files.closeAll();
    const bool missing = error.message == kFileNotFound || error.message == kPathNotFound;
    walk.report.error(from, "answer key " + quotedName(named.file) +
                                (missing ? " cannot be found"
                                         : " cannot be opened: " + std::string(error.message)));
    return;
  }
  const std::string shown = walk.placeIn(named.file, 1).file;
  walk.report.countFile(shown);
  MemoryLines lines(std::move(bytes));
  walk.answerKey = KeyToCheck{shown, readAnswerKey(lines).content};
}

void checkAnswerKey(CourseWalk& walk) {
  if (!walk.answerKey) return;
  const KeyToCheck& key = *walk.answerKey;
  // The questions reached, by the name a key line meets them with.
  std::map<std::string, std::string> reached;
  for (const auto& [role, name] : walk.reached) {
    if (role == FileRole::Question) reached.emplace(courseKeyOf(name), name);
  }
  std::map<std::string, int> keyed;
  for (const AnswerKeyLine& line : key.key.lines) {
    const SourcePlace place{key.shown, line.line};
    if (!line.problem.empty()) walk.report.error(place, line.problem);
    const std::string name = courseKeyOf(line.questionFile);
    auto question = reached.find(name);
    if (question == reached.end()) {
      walk.report.error(
          place, "the course never reaches the question file " + quotedName(line.questionFile));
      continue;
    }
    auto [earlier, first] = keyed.emplace(name, line.line);
    if (!first) {
      walk.report.warning(place, "a second line for " + quotedName(line.questionFile) +
                                     " (the first is line " + std::to_string(earlier->second) +
                                     "): this one counts");
      earlier->second = line.line;
    }
    auto facts = walk.questions.find(question->second);
    if (facts == walk.questions.end() || !facts->second.opened) continue;
    const int answers = facts->second.answers;
    const std::string has = answers < 1 ? "it has none"
                                        : "its answers are A to " +
                                              std::string(1, static_cast<char>('A' + answers - 1));
    for (char letter : line.letters) {
      if (letter - 'A' + 1 > answers) {
        walk.report.error(place, quotedName(line.questionFile) + " has no answer " +
                                     std::string(1, letter) + " (" + has + ")");
      }
    }
  }
  for (const auto& [name, written] : reached) {
    if (keyed.count(name) != 0) continue;
    walk.report.warning({key.shown, 1},
                        "no line for the question file " + quotedName(written) +
                            ", which the course reaches: its answers count as neither right "
                            "nor wrong");
  }
}

}  // namespace coursh
