// A question file, read by the question viewer's own loader. A file that ends on a "/more" line
// or on its item line is read past its end and stops the program; an answer whose "/more" kind
// survives the choice offers more information, which opens the question's jump file.
#include <string>

#include "check/course_walk.h"
#include "services/base/program_end.h"
#include "viewers/question_file.h"

namespace coursh {
namespace {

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

}  // namespace

QuestionFacts checkQuestionFile(CourseWalk& walk, const std::string& name,
                                const SourcePlace& from) {
  QuestionFacts facts;
  if (!walk.firstVisit(FileRole::Question, name)) return facts;
  auto lines = walk.readLines(FileRole::Question, name, from);
  if (!lines) return facts;
  Question question;
  ProgramState& state = walk.program.state;
  state.questionFile = name;
  try {
    loadQuestionFile(walk.program, question);
  } catch (const FatalError& error) {
    walk.program.files.closeAll();
    std::string where = "the question cannot be read";
    if (error.message == kInputPastEndOfFile) {
      where = !lines->empty() && lines->back() == kMoreLine
                  ? "\"/more\" is the last line"
                  : "the \"/more\" item line is the last line";
    }
    walk.report.error(walk.placeIn(name, static_cast<int>(lines->size())),
                      where + ": the program stops with " + quotedName(error.message));
    return facts;
  }
  facts.opened = true;
  if (question.blockCount == 0) {
    walk.report.warning(walk.placeIn(name, 1),
                        "the question has no \"/answer\" line: no letter can be chosen, and the "
                        "learner can only leave it with Esc");
  }
  facts.moreOutsideSequence = offersMore(state, question, false);
  facts.moreInSequence = offersMore(state, question, true);
  return facts;
}

}  // namespace coursh
