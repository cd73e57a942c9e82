// Reading a question file with the line and item reading of the line source; nothing is
// lower-cased, so a "/more" kind written in capitals is one that no rule knows.
#include "course/question_reader.h"

#include <utility>

namespace coursh {
namespace {

// "/more" -> item{kind} item{file} item{extra} line; the line stands where "/more" stood. False
// when the file ends first.
bool readMore(LineSource& lines, QuestionBlock& block, MoreReading& more, std::string& line) {
  more.firstItemLine = lines.lineNumber();
  for (std::string* item :
       {&block.moreAction.kind, &block.moreAction.file, &block.moreAction.extra}) {
    if (lines.atEnd()) return false;
    more.lastItemLine = lines.lineNumber();
    if (more.lastItemLine == more.firstItemLine) ++more.itemsOnItemLine;
    *item = lines.readItem();
  }
  if (lines.atEnd()) return false;
  more.lineAfterItems = lines.lineNumber();
  line = lines.readLine();
  return true;
}

// Only texts, batch files and music, and sequences outside a sequence, count as more information.
bool keepsMoreAction(bool sequenceRunning, const Action& more) {
  switch (more.kindCode()) {
    case ActionKind::Text:
    case ActionKind::Batch:
    case ActionKind::Music:
      return true;
    case ActionKind::Sequence:
      return !sequenceRunning;
    default:
      return false;
  }
}

}  // namespace

// question -> block{16}; block -> line{1..22} ending at "/answer"
ReadResult<Question> readQuestionFile(LineSource& lines) {
  ReadResult<Question> read;
  Question& question = read.content;
  question.blockCount = kBlocksRead;
  for (int p = 0; p < kBlocksRead; ++p) {
    QuestionBlock& block = question.blocks[p];
    for (int j = 1; j <= kBlockLines; ++j) {
      if (lines.atEnd()) {
        question.blockCount = p;
        return read;
      }
      const int lineNumber = lines.lineNumber();
      std::string line = lines.readLine();
      if (line == kMoreLine) {
        MoreReading& more = question.mores.emplace_back();
        more.moreLine = lineNumber;
        if (!readMore(lines, block, more, line)) {
          more.unfinished = true;
          read.error = pastEndOf(lines);
          return read;
        }
      }
      if (line == kAnswerEnd) break;
      block.lines[j] = std::move(line);
    }
  }
  return read;
}

void clearMoreActions(bool sequenceRunning, Question& question) {
  for (int p = 1; p <= kMaxAnswers; ++p) {
    Action& more = question.blocks[p].moreAction;
    if (!keepsMoreAction(sequenceRunning, more)) more.kind.clear();
  }
}

}  // namespace coursh
