// loadQuestionFile: the question viewer's operation over the question reader.
#include "viewers/question_file.h"

#include <utility>

#include "program/program_state.h"

namespace coursh {

void loadQuestionFile(Program& program, Question& question) {
  ChannelLines lines(program.files, program.state.questionFile, kContentChannel);
  ReadResult<Question> read = readQuestionFile(lines);
  question = std::move(read.content);
  raiseReadError(read.error, program.state.questionFile);
}

}  // namespace coursh
