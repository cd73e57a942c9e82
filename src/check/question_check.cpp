// A question file, read by the question reader the question viewer reads it with. A file that
// ends on a "/more" line or before the item line after it and one more line is read past its end
// and stops the program; an answer whose "/more" kind survives the choice offers more
// information, which opens the question's jump file.
#include <string>
#include <vector>

#include "check/course_walk.h"
#include "check/shown_text_check.h"
#include "course/question_reader.h"
#include "course/ways_out.h"
#include "services/base/fatal_messages.h"
#include "services/console/keys.h"

namespace coursh {
namespace {

constexpr int kMoreItems = 3;

// The items the item reader takes from a line: one more than its commas outside double quotes.
int itemsIn(std::string_view line) {
  int items = 1;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++items;
  }
  return items;
}

// The "/more" whose reading the end of the file cut off, or 0.
int unfinishedMore(const Question& question) {
  if (question.mores.empty() || !question.mores.back().unfinished) return 0;
  return question.mores.back().moreLine;
}

void reportUnfinishedMore(CourseWalk& walk, const std::string& name,
                          const std::vector<std::string>& lines, const Question& question,
                          const ReadError& error) {
  const int count = static_cast<int>(lines.size());
  const std::string stops = ": the program stops with " + quotedName(error.message);
  const int more = unfinishedMore(question);
  if (error.message != kInputPastEndOfFile || more == 0) {
    walk.report.error(walk.placeIn(name, error.line), "the question cannot be read" + stops);
    return;
  }
  if (more == count) {
    walk.report.error(walk.placeIn(name, more), "\"/more\" is the last line" + stops);
  } else if (more + 1 == count && itemsIn(lines.back()) >= kMoreItems) {
    walk.report.error(walk.placeIn(name, count),
                      "the \"/more\" item line is the last line" + stops);
  } else {
    walk.report.error(walk.placeIn(name, more),
                      "\"/more\" needs an item line of kind, file and extra and one line more, "
                      "and the file ends before them" +
                          stops);
  }
}

// Item lines of other than three items: the reading of the next lines shifts.
void checkItemLines(CourseWalk& walk, const std::string& name,
                    const std::vector<std::string>& lines, const Question& question) {
  for (const MoreReading& more : question.mores) {
    if (more.unfinished) continue;
    const int items = itemsIn(lines[static_cast<std::size_t>(more.firstItemLine - 1)]);
    if (items == kMoreItems) continue;
    walk.report.warning(walk.placeIn(name, more.firstItemLine),
                        "the item line after \"/more\" holds " + std::to_string(items) +
                            (items == 1 ? " item" : " items") + ", not 3 (kind, file, extra)");
  }
}

// The block being read when the file ended is taken as one answer more: a file that ends right
// after an "/answer" accepts a letter that shows an empty screen.
void checkPhantomAnswer(CourseWalk& walk, const std::string& name,
                        const std::vector<std::string>& lines, const Question& question) {
  const int last = question.blockCount;
  if (last < 1 || last > kMaxAnswers) return;
  const QuestionBlock& block = question.blocks[last];
  if (!block.moreAction.kind.empty()) return;
  for (int j = 1; j <= kBlockLines; ++j) {
    if (block.lines[j].find_first_not_of(' ') != std::string::npos) return;
  }
  int answerLine = static_cast<int>(lines.size());
  while (answerLine > 1 && lines[static_cast<std::size_t>(answerLine - 1)] != kAnswerEnd) {
    --answerLine;
  }
  walk.report.warning(walk.placeIn(name, answerLine),
                      std::string("no answer follows the last \"/answer\": letter ") +
                          entryLetter(last) + " is taken too and shows an empty screen");
}

}  // namespace

QuestionFacts checkQuestionFile(CourseWalk& walk, const std::string& name,
                                const SourcePlace& from) {
  QuestionFacts facts;
  const std::optional<std::string> bytes = walk.readFile(FileRole::Question, name, from);
  if (!bytes) return facts;
  const std::vector<std::string> lines = linesOf(*bytes);
  MemoryLines source(*bytes);
  const ReadResult<Question> read = readQuestionFile(source);
  const Question& question = read.content;
  // The item lines are read as items, not shown.
  std::vector<bool> itemLines(lines.size(), false);
  for (const MoreReading& more : question.mores) {
    for (int n = more.firstItemLine; n <= more.lastItemLine && n <= std::ssize(lines); ++n) {
      itemLines[static_cast<std::size_t>(n - 1)] = true;
    }
  }
  ShownTextCheck shown(walk, name);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!itemLines[i]) shown.line(static_cast<int>(i + 1), lines[i]);
  }
  checkItemLines(walk, name, lines, question);
  if (read.error) {
    reportUnfinishedMore(walk, name, lines, question, *read.error);
    return facts;
  }
  facts.opened = true;
  facts.answers = question.blockCount;
  if (question.blockCount == 0) {
    walk.report.warning(walk.placeIn(name, 1),
                        "the question has no \"/answer\" line: no letter can be chosen, and the "
                        "learner can only leave it with Esc");
  }
  checkPhantomAnswer(walk, name, lines, question);
  facts.moreOutsideSequence = questionOffersMore(question, false);
  facts.moreInSequence = questionOffersMore(question, true);
  return facts;
}

}  // namespace coursh
