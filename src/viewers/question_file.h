// The question file as the question viewer reads it (course/question_reader.h holds the
// reading).
#pragma once

#include "course/question_reader.h"

namespace coursh {

struct Program;

// Reads `questionFile` into `question`. A "/more" line or its item line at the end of the file
// fails as a read past its end.
void loadQuestionFile(Program& program, Question& question);

}  // namespace coursh
