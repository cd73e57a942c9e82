// The gradebook as text to read: the course and its key, then each learner's figures, each
// learner's choices per question, the class's results per question, and each file with the
// number of learners who opened it, the files nobody opened last.
#include <ostream>
#include <string>

#include "report/gradebook_writer.h"
#include "report/text_layout.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Prints a finished Gradebook as blocks of aligned lines through one TextLayout.
// writeGradebookText writes two heading lines and then calls learners, answers, questions and
// files in turn, with a blank line before each block. The four share the column widths below and
// only read the book. Names and other text from logs or course files go through printableText
// before they are padded, so the width is reckoned on what is really printed.
constexpr std::size_t kNameColumn = 15;
constexpr std::size_t kLetterColumn = 4;
// Shared by the verdict in the answers and the key in the questions. The longest fixed word, "not
// right", takes 9 of the 12 places.
constexpr std::size_t kRightColumn = 12;
constexpr std::size_t kChoicesColumn = 12;
constexpr std::size_t kKindColumn = 10;

// Only a count of exactly 1 takes the singular, so zero reads "0 runs".
std::string plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string ofTotal(std::size_t part, std::size_t total) {
  return std::to_string(part) + " of " + std::to_string(total);
}

// No value means that there was nothing to judge the choice by, which must not read as "not
// right".
std::string rightText(const QuestionResult& answered) {
  if (!answered.rightAtFirst) return "no key";
  return *answered.rightAtFirst ? "right" : "not right";
}

void learners(const Gradebook& book, TextLayout& text) {
  const GradebookCourse& course = book.course;
  text.beginBlock("Learners:");
  for (const LearnerResult& learner : book.learners) {
    std::string line = padded(printableText(learner.learner), kNameColumn);
    line += "answered " + ofTotal(learner.questionsAnswered, course.questions.size());
    line += ", right at first choice " + std::to_string(learner.rightAtFirst);
    line += ", texts " + ofTotal(learner.textsOpened, course.texts);
    line += ", lessons " + ofTotal(learner.lessonsOpened, course.lessons);
    line += ", time " + durationText(learner.secondsInCourse);
    text.line(line);
    // The remark is a line of its own, indented by the name column so that it starts under the
    // figures: "1 run mixed with another's in one log".
    if (learner.mixedRuns > 0) {
      text.line(std::string(kNameColumn, ' ') + plural(learner.mixedRuns, "run", "runs") +
                " mixed with another's in one log");
    }
  }
  // Without this line an empty class would leave a heading with nothing under it.
  if (book.learners.empty()) text.line("none");
  text.endBlock();
}

// Blocks nest here, one for each learner inside the outer one, so each inner block must end before
// the next learner begins.
void answers(const Gradebook& book, TextLayout& text) {
  const GradebookCourse& course = book.course;
  text.beginBlock("Answers (first choice):");
  for (const LearnerResult& learner : book.learners) {
    text.beginBlock(printableText(learner.learner));
    for (std::size_t q = 0; q < course.questions.size(); ++q) {
      const QuestionResult& answered = learner.questions[q];
      std::string line = padded(printableText(course.files[course.questions[q]].name), kNameColumn);
      // This test comes before the verdict: a question without choices would otherwise be given a
      // "right", "not right" or "no key" that belongs to no answer.
      if (answered.choices == 0) {
        text.line(line + "not answered");
        continue;
      }
      line += padded(printableText(answered.firstChoice), kLetterColumn);
      line += padded(rightText(answered), kRightColumn);
      line += padded(plural(answered.choices, "choice", "choices"), kChoicesColumn);
      // Without a date the line ends after the number of choices, and a time alone is not printed.
      if (!answered.firstTime.date.empty()) {
        line +=
            printableText(answered.firstTime.date) + " " + printableText(answered.firstTime.time);
      }
      text.line(line);
    }
    text.endBlock();
  }
  text.endBlock();
}

void questions(const Gradebook& book, TextLayout& text) {
  const GradebookCourse& course = book.course;
  text.beginBlock("Questions:");
  for (std::size_t q = 0; q < course.questions.size(); ++q) {
    const QuestionSummary& summary = book.questions[q];
    std::string line = padded(printableText(course.files[course.questions[q]].name), kNameColumn);
    const std::string& key = course.rightLetters[q];
    line += padded(key.empty() ? "no key" : "key " + printableText(key), kRightColumn);
    // The total is the number of learners who answered, not the size of the class: with 2 right
    // among 3 who answered in a class of 5, the line says "2 of 3".
    line += "right at first choice " + ofTotal(summary.rightAtFirst, summary.answered);
    if (summary.share) line += " (" + shareText(summary.share) + ")";
    text.line(line);
  }
  text.endBlock();
}

void files(const Gradebook& book, TextLayout& text) {
  const GradebookCourse& course = book.course;
  text.beginBlock("Files (learners who opened each):");
  for (std::size_t f = 0; f < course.files.size(); ++f) {
    text.line(padded(printableText(course.files[f].name), kNameColumn) +
              padded(courseFileKindName(course.files[f].kind), kKindColumn) +
              std::to_string(book.learnersOpened[f]));
  }
  text.endBlock();
  std::string nobody;
  // The indexes point into course.files. The comma goes in front of a name once the text holds
  // something, so two names give "a, b" and none leaves it empty for the "none" below.
  for (std::size_t f : book.openedByNobody) {
    nobody += (nobody.empty() ? "" : ", ") + printableText(course.files[f].name);
  }
  text.line("Opened by nobody: " + (nobody.empty() ? std::string("none") : nobody));
}

}  // namespace

void writeGradebookText(const Gradebook& book, std::ostream& out) {
  const GradebookCourse& course = book.course;
  TextLayout text(out);
  text.line("Gradebook of " + printableText(course.subject) + ", answer key " +
            (course.hasKey ? printableText(course.keyFile) : std::string("none")));
  // A small course reads "1 learner; the course has 2 questions, 0 texts, 1 lesson".
  text.line(plural(book.learners.size(), "learner", "learners") + "; the course has " +
            plural(course.questions.size(), "question", "questions") + ", " +
            plural(course.texts, "text", "texts") + ", " +
            plural(course.lessons, "lesson", "lessons"));
  text.blankLine();
  learners(book, text);
  text.blankLine();
  answers(book, text);
  text.blankLine();
  questions(book, text);
  text.blankLine();
  files(book, text);
  out.flush();
}

}  // namespace coursh
