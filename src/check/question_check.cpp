// A question file, read by the question viewer's own loader. A file that ends on a "/more" line
// or before the item line after it and one more line is read past its end and stops the program;
// an answer whose "/more" kind survives the choice offers more information, which opens the
// question's jump file.
#include <string>
#include <vector>

#include "check/course_walk.h"
#include "check/shown_text_check.h"
#include "services/base/program_end.h"
#include "services/console/keys.h"
#include "viewers/question_file.h"

namespace coursh {
namespace {

constexpr std::string_view kAnswerEnd = "/answer";
constexpr int kMoreItems = 3;

// Whether an answer still offers more information after the choice, in or out of a sequence.
bool offersMore(ProgramState& state, Question question, bool inSequence) {
  const bool running = state.sequenceRunning;
  state.sequenceRunning = inSequence;
  clearMoreActions(state, question);
  state.sequenceRunning = running;
  for (int answer = 1; answer <= kMaxAnswers; ++answer) {
    if (!question.blocks[answer].moreAction.kind.empty()) return true;
  }
  return false;
}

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

// Where the loader's reading of the file goes, line by line, for what it cannot tell itself: the
// line of each "/more" it meets and of the item line after it, and the "/more" whose reading the
// end of the file cut off. Line numbers count from 1.
struct MoreReading {
  int moreLine;
  int itemLine;
};

struct QuestionLines {
  std::vector<MoreReading> mores;
  std::vector<bool> itemLines;
  int unfinishedMore = 0;
};

// question file -> block{16}; block -> line{1..22} ending at "/answer";
// line -> "/more" item-line{3 items} line | other
QuestionLines followQuestionLines(const std::vector<std::string>& lines) {
  QuestionLines read;
  read.itemLines.assign(lines.size(), false);
  std::size_t next = 0;
  for (int p = 0; p < kBlocksRead; ++p) {
    for (int j = 1; j <= kBlockLines; ++j) {
      if (next == lines.size()) return read;
      std::string_view line = lines[next++];
      if (line == kMoreLine) {
        const int moreLine = static_cast<int>(next);
        read.mores.push_back({moreLine, moreLine + 1});
        int items = 0;
        // The line read after the items: the rest of the item line when it holds more.
        bool restOfItemLine = false;
        while (items < kMoreItems && !restOfItemLine) {
          if (next == lines.size()) {
            read.unfinishedMore = moreLine;
            return read;
          }
          read.itemLines[next] = true;
          const int held = itemsIn(lines[next]);
          restOfItemLine = items + held > kMoreItems;
          items += held;
          if (!restOfItemLine) ++next;
        }
        if (next == lines.size()) {
          read.unfinishedMore = moreLine;
          return read;
        }
        line = restOfItemLine ? std::string_view() : std::string_view(lines[next]);
        ++next;
      }
      if (line == kAnswerEnd) break;
    }
  }
  return read;
}

void reportUnfinishedMore(CourseWalk& walk, const std::string& name,
                          const std::vector<std::string>& lines, const QuestionLines& read,
                          const FatalError& error) {
  const int count = static_cast<int>(lines.size());
  const std::string stops = ": the program stops with " + quotedName(error.message);
  if (error.message != kInputPastEndOfFile || read.unfinishedMore == 0) {
    walk.report.error(walk.placeIn(name, count), "the question cannot be read" + stops);
    return;
  }
  const int more = read.unfinishedMore;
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
                    const std::vector<std::string>& lines, const QuestionLines& read) {
  for (const MoreReading& more : read.mores) {
    if (more.moreLine == read.unfinishedMore) continue;
    const int items = itemsIn(lines[static_cast<std::size_t>(more.itemLine - 1)]);
    if (items == kMoreItems) continue;
    walk.report.warning(walk.placeIn(name, more.itemLine),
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
  if (!walk.firstVisit(FileRole::Question, name)) return facts;
  auto lines = walk.readLines(FileRole::Question, name, from);
  if (!lines) return facts;
  const QuestionLines read = followQuestionLines(*lines);
  ShownTextCheck shown(walk, name);
  for (std::size_t i = 0; i < lines->size(); ++i) {
    if (!read.itemLines[i]) shown.line(static_cast<int>(i + 1), (*lines)[i]);
  }
  checkItemLines(walk, name, *lines, read);
  Question question;
  ProgramState& state = walk.program.state;
  state.questionFile = name;
  try {
    loadQuestionFile(walk.program, question);
  } catch (const FatalError& error) {
    walk.program.files.closeAll();
    reportUnfinishedMore(walk, name, *lines, read, error);
    return facts;
  }
  facts.opened = true;
  if (question.blockCount == 0) {
    walk.report.warning(walk.placeIn(name, 1),
                        "the question has no \"/answer\" line: no letter can be chosen, and the "
                        "learner can only leave it with Esc");
  }
  checkPhantomAnswer(walk, name, *lines, question);
  facts.moreOutsideSequence = offersMore(state, question, false);
  facts.moreInSequence = offersMore(state, question, true);
  return facts;
}

}  // namespace coursh
