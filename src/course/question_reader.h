// The question file: block 0 the question, blocks 1 to 15 the answers for "A" to "O", each up to
// 22 lines ended by "/answer"; after a "/more" line three items (kind, file, extra) and the line
// that stands in its place. Nothing is lower-cased. The program stops on a file that ends on a
// "/more" line or before its items and the line after them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "course/action.h"
#include "course/line_source.h"
#include "course/read_result.h"
#include "services/base/one_based.h"

namespace coursh {

inline constexpr int kMaxAnswers = 15;
// Blocks 0 to 15 are read; block 16 stays empty and is what a choice of 16 shows.
inline constexpr int kBlocksRead = kMaxAnswers + 1;
inline constexpr int kBlockLines = 22;
// The line after which an answer's more-information Action stands.
inline constexpr std::string_view kMoreLine = "/more";
inline constexpr std::string_view kAnswerEnd = "/answer";

struct QuestionBlock {
  // Lines 1 to 22; index 0 is unused.
  OneBased<std::string, kBlockLines> lines;
  Action moreAction;
};

// Where the reading of one "/more" went: its line, the lines its three items were read from
// (firstItemLine to lastItemLine), the line the line read after them began on, and whether the
// file ended before it was read whole. An item line of exactly three items ends on its own line
// and the next line follows it; with fewer the items go on to the next lines, and with more the
// rest of the item line is read as the line that stands for "/more".
struct MoreReading {
  int moreLine = 0;
  int firstItemLine = 0;
  int lastItemLine = 0;
  int lineAfterItems = 0;
  // How many of the three items began on the item line itself.
  int itemsOnItemLine = 0;
  bool unfinished = false;
  bool itemsSpillOver() const { return lastItemLine > firstItemLine; }
  bool itemLineHasMore() const { return lineAfterItems == lastItemLine; }
};

struct Question {
  OneBased<QuestionBlock, kBlocksRead> blocks;
  // The block being read when the file ended (16 when all were read): the highest answer taken.
  int blockCount = kBlocksRead;
  int selectedAnswer = 0;
  // Every "/more" read, in file order.
  std::vector<MoreReading> mores;
};

ReadResult<Question> readQuestionFile(LineSource& lines);

// After the choice only the "/more" kinds that lead somewhere stay: texts, batch files and music,
// and sequences outside a sequence. The others are emptied.
void clearMoreActions(bool sequenceRunning, Question& question);

}  // namespace coursh
