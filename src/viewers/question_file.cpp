// Reading a question file with the line and item reading of the file service; nothing is
// lower-cased, so a "/more" kind written in capitals is one that no rule knows.
#include "viewers/question_file.h"

namespace coursh {
namespace {

constexpr std::string_view kAnswerEnd = "/answer";

// Only texts, batch files and music, and sequences outside a sequence, count as more information.
bool keepsMoreAction(const ProgramState& state, std::string_view kind) {
  if (kind == "text" || kind == "batch" || kind == "music") return true;
  return kind == "sequence" && !state.sequenceRunning;
}

}  // namespace

// The item line after "/more" holds the kind, file and extra; the line after it stands where the
// "/more" line stood.
void loadQuestionFile(Program& program, Question& question) {
  TextFiles& files = program.files;
  files.openForReading(program.state.questionFile, kContentChannel);
  question.blockCount = kBlocksRead;
  for (int p = 0; p < kBlocksRead; ++p) {
    QuestionBlock& block = question.blocks[p];
    bool ended = false;
    for (int j = 1; j <= kBlockLines; ++j) {
      if (files.atEndOfFile(kContentChannel)) {
        ended = true;
        break;
      }
      std::string line = files.readLine(kContentChannel);
      if (line == kMoreLine) {
        block.moreAction.kind = files.readItem(kContentChannel);
        block.moreAction.file = files.readItem(kContentChannel);
        block.moreAction.extra = files.readItem(kContentChannel);
        line = files.readLine(kContentChannel);
      }
      if (line == kAnswerEnd) break;
      block.lines[j] = std::move(line);
    }
    if (ended) {
      question.blockCount = p;
      break;
    }
  }
  files.closeChannel(kContentChannel);
}

void clearMoreActions(const ProgramState& state, Question& question) {
  for (int p = 1; p <= kMaxAnswers; ++p) {
    Action& more = question.blocks[p].moreAction;
    if (!keepsMoreAction(state, more.kind)) more.kind.clear();
  }
}

}  // namespace coursh
