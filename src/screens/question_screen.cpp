// Drawing the question and its answers: the 22 lines of a block, each ended, then an empty line.
#include "screens/question_screen.h"

#include "services/console/screen.h"

namespace coursh {
namespace {

// Draws both screens of a question through one helper, which sets the colours, clears the screen
// and writes one block, its lines numbered from 1. Block 0 is the question; a choice's number
// picks its answer block. Prompts are added only after the block, since drawing it clears the
// screen.
void drawBlock(Screen& screen, const QuestionBlock& block, const CourseLook& look) {
  screen.setColors(look.colors.questionForeground, look.colors.questionBackground);
  screen.clearScreen();
  for (int j = 1; j <= kBlockLines; ++j) writeAuthorLine(screen, look, block.lines[j]);
  screen.writeLine("");
}

}  // namespace

bool offersMoreInformation(const Question& question, int answer) {
  return !question.blocks[answer].moreAction.kind.empty();
}

void drawQuestionScreen(Screen& screen, const Question& question, const CourseLook& look) {
  drawBlock(screen, question.blocks[0], look);
  // Written where the block left the cursor: 22 lines and an empty one lead to row 24 when no line
  // wraps.
  screen.writeText(kSelectionPrompt);
}

void drawAnswerScreen(Screen& screen, const Question& question, int answer,
                      const CourseLook& look) {
  drawBlock(screen, question.blocks[answer], look);
  if (!offersMoreInformation(question, answer)) return;
  screen.moveCursor(kMorePromptRow, 1);
  screen.writeText(kMorePrompt);
}

}  // namespace coursh
