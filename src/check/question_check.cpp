// A question file, read by the question reader the question viewer reads it with. A file that
// ends on a "/more" line or before the item line after it and one more line is read past its end
// and stops the program; an answer whose "/more" kind survives the choice offers more
// information, which opens the question's jump file.
#include <string>
#include <utility>
#include <vector>

#include "check/course_walk.h"
#include "check/drawn_screens.h"
#include "check/shown_text_check.h"
#include "course/question_reader.h"
#include "course/ways_out.h"
#include "screens/question_screen.h"
#include "services/base/fatal_messages.h"
#include "services/base/program_end.h"
#include "services/console/keys.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

constexpr int kMoreItems = 3;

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
  } else if (more + 1 == count && question.mores.back().itemsOnItemLine >= kMoreItems) {
    walk.report.error(walk.placeIn(name, count),
                      "the \"/more\" item line is the last line" + stops);
  } else {
    walk.report.error(walk.placeIn(name, more),
                      "\"/more\" needs an item line of kind, file and extra and one line more, "
                      "and the file ends before them" +
                          stops);
  }
}

// Item lines of other than three items, as the item reading took them: with fewer, the items go
// on into the next lines, which are then not shown; with more, the rest of the line is shown.
void checkItemLines(CourseWalk& walk, const std::string& name, const Question& question) {
  for (const MoreReading& more : question.mores) {
    if (more.unfinished) continue;
    const SourcePlace place = walk.placeIn(name, more.firstItemLine);
    if (more.itemsSpillOver()) {
      const int items = more.itemsOnItemLine;
      walk.report.warning(place, "the item line after \"/more\" holds " + std::to_string(items) +
                                     (items == 1 ? " item" : " items") +
                                     ", not 3 (kind, file, extra): the rest are read from the "
                                     "next line, which is not shown");
    } else if (more.itemLineHasMore()) {
      walk.report.warning(place,
                          "the item line after \"/more\" holds more than 3 items (kind, "
                          "file, extra): the rest of it is shown as a line of the answer");
    }
  }
}

// The blocks as the author wrote them: the question, then each answer up to its "/answer", with
// the "/more" lines and their items left out. The reader stores 22 lines a block at most; a
// block of more starts the next one where the 23rd line stands.
struct WrittenBlock {
  int firstLine = 0;
  std::vector<std::pair<int, std::string>> lines;
};

std::vector<WrittenBlock> writtenBlocks(const std::vector<std::string>& lines,
                                        const Question& question) {
  std::vector<bool> notShown(lines.size() + 2, false);
  for (const MoreReading& more : question.mores) {
    notShown[static_cast<std::size_t>(more.moreLine)] = true;
    for (int n = more.firstItemLine; n <= more.lastItemLine && n <= std::ssize(lines); ++n) {
      notShown[static_cast<std::size_t>(n)] = true;
    }
  }
  std::vector<WrittenBlock> blocks(1);
  for (int n = 1; n <= std::ssize(lines); ++n) {
    if (notShown[static_cast<std::size_t>(n)]) continue;
    const std::string& line = lines[static_cast<std::size_t>(n - 1)];
    WrittenBlock& block = blocks.back();
    if (line == kAnswerEnd) {
      blocks.emplace_back();
      continue;
    }
    if (block.firstLine == 0) block.firstLine = n;
    block.lines.emplace_back(n, line);
  }
  return blocks;
}

std::string blockName(std::size_t block) {
  return block == 0 ? std::string("the question")
                    : std::string("answer ") + entryLetter(static_cast<int>(block));
}

// Blocks longer than 22 lines and answers past the 15th: what the learner is shown then is not
// what the author wrote for that letter.
void checkBlockLengths(CourseWalk& walk, const std::string& name,
                       const std::vector<WrittenBlock>& blocks) {
  for (std::size_t b = 0; b < blocks.size() && b < static_cast<std::size_t>(kBlocksRead); ++b) {
    const WrittenBlock& block = blocks[b];
    if (block.lines.size() <= static_cast<std::size_t>(kBlockLines)) continue;
    walk.report.error(
        walk.placeIn(name, block.lines[static_cast<std::size_t>(kBlockLines)].first),
        blockName(b) + " holds " + std::to_string(block.lines.size()) +
            " lines, more than the 22 a screen shows: from this line on the program reads the "
            "next block, so every later letter shows the block before its own");
  }
  if (blocks.size() > static_cast<std::size_t>(kBlocksRead) && !blocks[kBlocksRead].lines.empty()) {
    walk.report.warning(walk.placeIn(name, blocks[kBlocksRead].firstLine),
                        "answers after the 15th (O) are never read: a question has at most 15");
  }
}

// Each letter's answer screen, drawn as the question viewer draws it, against the screen of the
// block the author wrote for that letter. The first letter that shows another is named, with how
// many more do.
void checkAnswerScreens(CourseWalk& walk, const std::string& name,
                        const std::vector<WrittenBlock>& blocks, Question question) {
  // An item line of other than three items moves the lines after it, as its warning says.
  for (const MoreReading& more : question.mores) {
    if (more.itemsSpillOver() || more.itemLineHasMore()) return;
  }
  const CourseLook look = checkedLook(walk);
  clearMoreActions(false, question);
  Question written = question;
  int first = 0;
  int others = 0;
  for (int answer = 1; answer <= question.blockCount && answer <= kMaxAnswers; ++answer) {
    QuestionBlock& own = written.blocks[answer];
    own.lines = {};
    const auto at = static_cast<std::size_t>(answer);
    if (at < blocks.size()) {
      for (int j = 1; j <= kBlockLines && j <= std::ssize(blocks[at].lines); ++j) {
        own.lines[j] = blocks[at].lines[static_cast<std::size_t>(j - 1)].second;
      }
    }
    Screen shown;
    Screen meant;
    try {
      drawAnswerScreen(shown, question, answer, look);
      drawAnswerScreen(meant, written, answer, look);
    } catch (const FatalError&) {
      // A colour the console refuses: the subject file's finding, at its line.
      return;
    }
    if (shown.cells() == meant.cells()) continue;
    if (first == 0) {
      first = answer;
    } else {
      ++others;
    }
  }
  if (first == 0) return;
  const auto at = static_cast<std::size_t>(first);
  const int line = at < blocks.size() && blocks[at].firstLine > 0 ? blocks[at].firstLine : 1;
  std::string message = std::string("choosing ") + entryLetter(first) +
                        " shows another screen than the block written for it";
  if (others > 0) {
    message +=
        ", as " + std::to_string(others) + " later letter" + (others == 1 ? " does" : "s do");
  }
  walk.report.error(walk.placeIn(name, line), std::move(message));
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
  checkItemLines(walk, name, question);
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
  const std::vector<WrittenBlock> blocks = writtenBlocks(lines, question);
  checkBlockLengths(walk, name, blocks);
  checkAnswerScreens(walk, name, blocks, question);
  for (const WrittenBlock& block : blocks) {
    for (const auto& [n, line] : block.lines) warnOfWideLine(walk, name, n, line, "the line");
  }
  facts.moreOutsideSequence = questionOffersMore(question, false);
  facts.moreInSequence = questionOffersMore(question, true);
  return facts;
}

}  // namespace coursh
