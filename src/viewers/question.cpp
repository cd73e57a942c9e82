// The question viewer: block 0 is the question, blocks 1 to 15 the answers for "A" to "O", each up
// to 22 lines ended by "/answer". The question cannot be left without a valid choice; the answer
// screen writes its answer record each time it is drawn and may lead on to the jump-word box.
#include "viewers/question.h"

#include <string>
#include <vector>

#include "course/question_reader.h"
#include "log_format/log_format.h"
#include "logs/log_records.h"
#include "logs/trail.h"
#include "program/course_file.h"
#include "program/program_state.h"
#include "screens/question_screen.h"
#include "services/console/keys.h"
#include "viewers/comments_window.h"
#include "viewers/course_look_of.h"
#include "viewers/jump_words.h"

namespace coursh {
namespace {

// A note taken on a question: its header, then a rule of dashes.
void writeNoteHead(Program& program) {
  writeQuestionNoteHeader(program);
  writeNotesRule(program, '-');
}

// Until a letter, or a control code, names a block that was read. Returns false when the question
// has no answer at all and the learner leaves it with Esc: with nothing to choose, the question
// screen would otherwise hold the learner for good.
bool askQuestion(Program& program, Question& question) {
  ProgramState& state = program.state;
  for (;;) {
    state.questionRunning = true;
    drawQuestionScreen(program.console.screen(), question, courseLookOf(state));
    if (!waitForKeyTakingNotes(program, writeNoteHead)) continue;
    const int c = state.lastKey.extended ? 0 : entryOfKey(state.lastKey.code, kMaxAnswers);
    if (c >= 1 && c <= question.blockCount) {
      question.selectedAnswer = c;
      return true;
    }
    if (question.blockCount == 0 && c == kKeyEsc) return false;
    program.console.beep();
  }
}

// Drawn again after F8, with a further answer record; any other key leaves it. True when the
// jump-word box handed back a question to ask next.
bool showAnswer(Program& program, const Question& question) {
  ProgramState& state = program.state;
  const bool more = offersMoreInformation(question, question.selectedAnswer);
  for (;;) {
    drawAnswerScreen(program.console.screen(), question, question.selectedAnswer,
                     courseLookOf(state));
    writeAnswerRecord(program, question.selectedAnswer);
    if (waitForKeyTakingNotes(program, writeNoteHead)) break;
  }
  if (!more || state.lastKey != extendedKey(kScanRight)) return false;
  runJumpWords(program, state.questionJumpFile);
  return state.currentAction.is(ActionKind::Question);
}

}  // namespace

// A question chosen in the jump words of a question is asked here, in turn, rather than inside
// the one before: a learner may "try again" for as long as they like. The records are those of
// questions nested one in another: each start as it is asked, and at the end the end records
// from the last question back to the first, each with the jump file its start named.
void runQuestion(Program& program, const std::string& file, const std::string& jumpWords) {
  ProgramState& state = program.state;
  state.questionFile = file;
  state.questionJumpFile = jumpWords;
  std::vector<std::string> startedJumpFiles;
  for (;;) {
    startedJumpFiles.push_back(state.questionJumpFile);
    recordTrail(program,
                makeAction(ActionKind::Question, state.questionFile, state.questionJumpFile));
    Question question = loadCourseFile(program, state.questionFile, readQuestionFile);
    if (!askQuestion(program, question)) break;
    clearMoreActions(state.sequenceRunning, question);
    if (!showAnswer(program, question)) break;
    state.questionFile = state.currentAction.file;
    state.questionJumpFile = state.currentAction.extra;
  }
  for (auto jumpFile = startedJumpFiles.rbegin(); jumpFile != startedJumpFiles.rend(); ++jumpFile) {
    recordTrail(program,
                makeAction(ActionKind::Question, std::string(kQuestionEndEntry), *jumpFile));
  }
  state.questionRunning = false;
}

}  // namespace coursh
