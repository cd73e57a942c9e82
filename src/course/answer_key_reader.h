// The answer key of a course: the author's file of lines "QUESTION-FILE LETTERS" ("phases.qam B",
// "mix.qam A,C": the answers that are right), named by the subject file's line "answer.key FILE".
// Blank lines and lines beginning with ";" say nothing. The program never reads it: the checker
// checks it and the gradebook scores the learners' first choices with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "course/file_identity.h"
#include "course/line_source.h"
#include "course/read_result.h"
#include "course/subject_reader.h"

namespace coursh {

inline constexpr std::string_view kAnswerKeySetting = "answer.key";
// The letters an answer can have: A to O, the answers of a question.
inline constexpr char kLastAnswerLetter = 'O';

struct AnswerKeyLine {
  int line = 0;
  std::string questionFile;  // as written
  std::string letters;       // upper case, each once, in the order written ("AC")
  // What is wrong with the line, for the checker; empty when nothing is. A line with a problem
  // keeps what could be read of it.
  std::string problem;
};

struct AnswerKey {
  std::vector<AnswerKeyLine> lines;
};

// Every line of the key that says something. Reading a key never fails once it is open.
ReadResult<AnswerKey> readAnswerKey(LineSource& lines);

// The file the subject's "answer.key" line names, in its letters as written, and that line; the
// last such line wins, as for every setting. Nothing when no line names one.
struct AnswerKeyName {
  std::string file;
  int line = 0;
};
std::optional<AnswerKeyName> answerKeyNamed(const std::vector<SubjectLine>& subject);

}  // namespace coursh
