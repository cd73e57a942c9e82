// answer key line -> blanks QUESTION-FILE blanks LETTER { [blanks] [","] [blanks] LETTER } blanks
// Letters in either case; a letter written twice counts once.
#include "course/answer_key_reader.h"

#include <algorithm>

#include "services/base/ascii.h"

namespace coursh {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One line of the key, numbered from 1; false for a blank or ";" line.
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
    read.problem = "no answer letters after the question file";
  }
  return true;
}

}  // namespace

ReadResult<AnswerKey> readAnswerKey(LineSource& lines) {
  ReadResult<AnswerKey> read;
  // The line an editor shows: a LF inside a read line ends a line too, which the line source,
  // counting CR line ends, does not know of.
  int next = 1;
  while (!lines.atEnd()) {
    int number = std::max(lines.lineNumber(), next);
    const std::string text = lines.readLine();
    // The key is the teacher's tools' alone: a key saved with LF line ends is read line by line
    // too, rather than as one line that no question file matches.
    std::string_view rest = text;
    for (;;) {
      const std::size_t end = rest.find('\n');
      std::string_view piece = rest.substr(0, end);
      if (piece.ends_with('\r')) piece.remove_suffix(1);
      AnswerKeyLine line;
      if (readAnswerKeyLine(piece, number++, line)) read.content.lines.push_back(std::move(line));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
    next = number;
  }
  return read;
}

std::optional<AnswerKeyName> answerKeyNamed(const std::vector<SubjectLine>& subject) {
  std::optional<AnswerKeyName> named;
  for (const SubjectLine& line : subject) {
    const SplitLine& split = line.split;
    if (split.fieldCount < 2 || split.fields[1] != kAnswerKeySetting) continue;
    // The fields are folded to lower case; the name keeps the letters the author wrote.
    const std::size_t key = split.lowerLine.find(kAnswerKeySetting);
    const std::size_t at = split.lowerLine.find(split.fields[2], key + kAnswerKeySetting.size());
    named =
        AnswerKeyName{at == std::string::npos ? split.fields[2]
                                              : split.rawLine.substr(at, split.fields[2].size()),
                      line.line};
  }
  return named;
}

}  // namespace coursh
