// Multiple-choice questions: the question, the chosen answer, the answer record, more information.
#pragma once

namespace coursh {

struct Program;

void runQuestion(Program& program);

}  // namespace coursh
