// The answer key over any bytes: each line read is numbered after the one before, names a question
// file with no blank in it, and holds only the letters A to O, each once.
#include <string>

#include "course/answer_key_reader.h"
#include "course/line_source.h"
#include "fuzz_targets.h"

namespace coursh::fuzz {

void fuzzAnswerKey(std::string_view bytes) {
  MemoryLines lines{std::string(bytes)};
  const ReadResult<AnswerKey> read = readAnswerKey(lines);
  check(read.ok(), "reading a key never fails");
  int last = 0;
  for (const AnswerKeyLine& line : read.content.lines) {
    check(line.line > last, "lines come in order");
    last = line.line;
    check(!line.questionFile.empty(), "a line names a question file");
    check(line.questionFile.find(' ') == std::string::npos, "the name holds no blank");
    check(!line.letters.empty() || !line.problem.empty(), "no letters is a problem");
    for (std::size_t i = 0; i < line.letters.size(); ++i) {
      const char letter = line.letters[i];
      check(letter >= 'A' && letter <= kLastAnswerLetter, "letters are A to O");
      check(line.letters.find(letter) == i, "each letter once");
    }
  }
}

}  // namespace coursh::fuzz
