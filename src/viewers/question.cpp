// The question viewer: block 0 is the question, blocks 1 to 15 the answers for "A" to "O", each up
// to 22 lines ended by "/answer". The question cannot be left without a valid choice; the answer
// screen writes its answer record each time it is drawn and may lead on to the jump-word box.
#include "viewers/question.h"

#include <array>
#include <string>
#include <string_view>

#include "navigation/dispatcher.h"
#include "navigation/log_records.h"
#include "navigation/trail.h"
#include "services/keys.h"
#include "startup/program_state.h"
#include "viewers/jump_words.h"

namespace coursh {
namespace {

constexpr int kMaxAnswers = 15;
// Blocks 0 to 15 are read; block 16 stays empty and is what a choice of 16 shows.
constexpr int kBlocksRead = kMaxAnswers + 1;
constexpr int kBlockLines = 22;
constexpr int kMoreRow = 25;
constexpr int kNotesRuleLength = 80;

constexpr std::string_view kAnswerEnd = "/answer";
constexpr std::string_view kMoreLine = "/more";
constexpr std::string_view kSelectionPrompt = "ENTER YOUR SELECTION";
constexpr std::string_view kMorePrompt = "      --> FOR MORE INFORMATION OR 'ESC'";

struct QuestionBlock {
  // Lines 1 to 22; index 0 is unused.
  std::array<std::string, kBlockLines + 1> lines;
  Action moreAction;
};

struct Question {
  std::array<QuestionBlock, kBlocksRead + 1> blocks;
  // The block being read when the file ended (16 when all were read): the highest answer taken.
  int blockCount = kBlocksRead;
  int selectedAnswer = 0;
};

// The item line after "/more" holds the kind, file and extra; the line after it stands where the
// "/more" line stood.
void readQuestionFile(Program& program, Question& question) {
  TextFiles& files = program.files;
  files.openForReading(program.state.questionFile, kContentChannel);
  question.blockCount = kBlocksRead;
  for (int p = 0; p < kBlocksRead; ++p) {
    QuestionBlock& block = question.blocks[static_cast<std::size_t>(p)];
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
      block.lines[static_cast<std::size_t>(j)] = std::move(line);
    }
    if (ended) {
      question.blockCount = p;
      break;
    }
  }
  files.closeChannel(kContentChannel);
}

// Only texts, batch files and music, and sequences outside a sequence, count as more information.
bool keepsMoreAction(const ProgramState& state, std::string_view kind) {
  if (kind == "text" || kind == "batch" || kind == "music") return true;
  return kind == "sequence" && state.sequenceRunning != "Y";
}

void clearMoreActions(const ProgramState& state, Question& question) {
  for (int p = 1; p <= kMaxAnswers; ++p) {
    Action& more = question.blocks[static_cast<std::size_t>(p)].moreAction;
    if (!keepsMoreAction(state, more.kind)) more.kind.clear();
  }
}

bool hasMoreInformation(const Question& question) {
  return !question.blocks[static_cast<std::size_t>(question.selectedAnswer)]
              .moreAction.kind.empty();
}

void drawBlock(Program& program, const QuestionBlock& block) {
  const ColorScheme& colors = program.state.colors;
  Console& console = program.console;
  console.setColors(colors.questionForeground, colors.questionBackground);
  console.clearScreen();
  for (int j = 1; j <= kBlockLines; ++j)
    console.writeLine(block.lines[static_cast<std::size_t>(j)]);
  console.writeLine("");
}

bool isNotesKey(const ProgramState& state) {
  return isExtendedKey(state.lastKey) && keyCodeOf(state.lastKey) == kScanF8 &&
         state.notesLogOn == 1;
}

void takeNote(Program& program) {
  writeQuestionNoteHeader(program);
  writeNotesRule(program, '-', kNotesRuleLength);
  handleFunctionKey(program);
}

// Until a letter, or a control code, names a block that was read.
void askQuestion(Program& program, Question& question) {
  ProgramState& state = program.state;
  for (;;) {
    state.questionRunning = "Y";
    drawBlock(program, question.blocks[0]);
    program.console.writeText(kSelectionPrompt);
    state.lastKey = program.console.waitKey();
    if (isNotesKey(state)) {
      takeNote(program);
      continue;
    }
    int c = isExtendedKey(state.lastKey) ? 0 : static_cast<unsigned char>(state.lastKey[0]);
    if (c >= 'A' && c <= 'A' + kMaxAnswers - 1) {
      c -= '@';
    } else if (c >= 'a' && c <= 'a' + kMaxAnswers - 1) {
      c -= '`';
    }
    if (c >= 1 && c <= question.blockCount) {
      question.selectedAnswer = c;
      return;
    }
    program.console.beep();
  }
}

// Drawn again after F8, with a further answer record; any other key leaves it.
void showAnswer(Program& program, const Question& question) {
  ProgramState& state = program.state;
  const bool more = hasMoreInformation(question);
  for (;;) {
    drawBlock(program, question.blocks[static_cast<std::size_t>(question.selectedAnswer)]);
    if (more) {
      program.console.moveCursor(kMoreRow, 1);
      program.console.writeText(kMorePrompt);
    }
    writeAnswerRecord(program, question.selectedAnswer);
    state.lastKey = program.console.waitKey();
    if (!isNotesKey(state)) break;
    takeNote(program);
  }
  if (more && state.lastKey == extendedKey(kScanRight)) {
    state.jumpFile = state.questionJumpFile;
    runJumpWords(program);
  }
}

}  // namespace

void runQuestion(Program& program) {
  ProgramState& state = program.state;
  Question question;
  state.trailAction = {"qamc", state.questionFile, state.questionJumpFile};
  // The end record repeats the start's kind and extra, whatever the jump words recorded since.
  const Action started = state.trailAction;
  recordTrail(program);
  readQuestionFile(program, question);
  askQuestion(program, question);
  clearMoreActions(state, question);
  showAnswer(program, question);
  state.trailAction = {started.kind, "END QAMC", started.extra};
  recordTrail(program);
  state.questionRunning = "N";
}

}  // namespace coursh
