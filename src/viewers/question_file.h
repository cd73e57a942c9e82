// The question file as the question viewer and the course checker read it: block 0 the question,
// blocks 1 to 15 the answers for "A" to "O", each up to 22 lines ended by "/answer", and after a
// "/more" line three items and the line that stands in its place.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "program/program_state.h"

namespace coursh {

inline constexpr int kMaxAnswers = 15;
// Blocks 0 to 15 are read; block 16 stays empty and is what a choice of 16 shows.
inline constexpr int kBlocksRead = kMaxAnswers + 1;
inline constexpr int kBlockLines = 22;
// The line after which an answer's more-information Action stands.
inline constexpr std::string_view kMoreLine = "/more";

struct QuestionBlock {
  // Lines 1 to 22; index 0 is unused.
  OneBased<std::string, kBlockLines> lines;
  Action moreAction;
};

struct Question {
  OneBased<QuestionBlock, kBlocksRead> blocks;
  // The block being read when the file ended (16 when all were read): the highest answer taken.
  int blockCount = kBlocksRead;
  int selectedAnswer = 0;
};

// Reads `questionFile` into `question`. A "/more" line or its item line at the end of the file
// fails as a read past its end.
void loadQuestionFile(Program& program, Question& question);

// After the choice only the "/more" kinds that lead somewhere stay: texts, batch files and music,
// and sequences outside a sequence. The others are emptied.
void clearMoreActions(const ProgramState& state, Question& question);

}  // namespace coursh
