// answer key line -> blanks QUESTION-FILE blanks LETTER { [blanks] [","] [blanks] LETTER } blanks
// Letters in either case; a letter written twice counts once.
#include "program/answer_key.h"

#include "services/base/ascii.h"

namespace coursh {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool readAnswerKeyLine(std::string_view text, int line, AnswerKeyLine& read) {
  std::size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  if (at == text.size() || text[at] == ';') return false;
  read = AnswerKeyLine{};
  read.line = line;
  std::size_t end = at;
  while (end < text.size() && !isBlank(text[end])) ++end;
  read.questionFile = std::string(text.substr(at, end - at));
  for (std::size_t i = end; i < text.size(); ++i) {
    const char c = text[i];
    if (isBlank(c) || c == ',') continue;
    const char letter = upperLetter(c);
    if (letter < 'A' || letter > kLastAnswerLetter) {
      if (read.problem.empty()) {
        read.problem = "\"" + std::string(1, c) + "\" is no answer letter (A to O)";
      }
      continue;
    }
    if (read.letters.find(letter) == std::string::npos) read.letters += letter;
  }
  if (read.letters.empty() && read.problem.empty()) {
    read.problem = "no letters after the question file";
  }
  return true;
}

}  // namespace coursh
