// Multiple-choice questions: the question, the chosen answer, the answer record, more information.
#pragma once

#include <string>

namespace coursh {

struct Program;

// Asks the question of `file`, and in turn each question its jump words lead to.
void runQuestion(Program& program, const std::string& file, const std::string& jumpWords);

}  // namespace coursh
