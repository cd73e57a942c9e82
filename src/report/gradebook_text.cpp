// The gradebook as text to read: the course and its key, the class's scores, then each learner's
// figures, the class's results per question with its item analysis, each learner's choices per
// question, the notes by the file they were taken on, and each file with the number of learners
// who opened it, the files nobody opened last.
#include <algorithm>
#include <ostream>
#include <string>

#include "report/gradebook_writer.h"
#include "report/text_layout.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Also the indent of the continuation lines under a learner or a question, so that they line up
// with the text after the name.
constexpr std::size_t kNameColumn = 15;
constexpr std::size_t kLetterColumn = 4;
constexpr std::size_t kRightColumn = 12;
constexpr std::size_t kChoicesColumn = 12;
constexpr std::size_t kKindColumn = 10;
constexpr std::size_t kHistogramWidth = 40;

// The singular is for exactly 1; zero takes the plural, as in "0 learners".
std::string plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Nothing is divided, so a total of zero is harmless and reads "0 of 0".
std::string ofTotal(std::size_t part, std::size_t total) {
  return std::to_string(part) + " of " + std::to_string(total);
}

// An absent verdict has to be handled first: dereferencing the empty optional would be undefined.
std::string rightText(const QuestionResult& answered) {
  if (!answered.rightAtFirst) return "no key";
  return *answered.rightAtFirst ? "right" : "not right";
}

// The space goes in whatever the parts hold, which is why learners() tests for an empty date
// before calling this.
std::string stampText(const LogStamp& stamp) {
  return printableText(stamp.date) + " " + printableText(stamp.time);
}

void scores(const Gradebook& book, TextLayout& text) {
  const ScoreSummary& scores = book.scores;
  text.beginBlock("Scores (right at the first choice, of " +
                  plural(scores.outOf, "question", "questions") + " with a key line):");
  // With nobody started there are no figures to show. The block is ended before returning, so that
  // the sections after it keep their indentation.
  if (scores.learners == 0) {
    text.line("no learner started");
    text.endBlock();
    return;
  }
  text.line(plural(scores.learners, "learner", "learners") + " started: mean " +
            shareText(scores.mean) + ", median " + shareText(scores.median) + ", spread " +
            shareText(scores.spread) + " (standard deviation)");
  // max_element gives end() for an empty range, so the histogram must have at least one entry once
  // a learner has started.
  const std::size_t most = *std::max_element(scores.histogram.begin(), scores.histogram.end());
  for (std::size_t s = 0; s < scores.histogram.size(); ++s) {
    // Up to 40 in the fullest score, one mark is one learner. Beyond that bars are scaled and
    // rounded up: with most = 100, a count of 100 gives 40 marks, 50 gives 2099 / 100 = 20, 1
    // gives 139 / 100 = 1, and 0 gives 99 / 100 = 0. A most of 0 takes the first branch, so it
    // never divides.
    const std::size_t count = scores.histogram[s];
    // A bar of at most kHistogramWidth marks, and at least one for a score anyone has.
    const std::size_t marks =
        most <= kHistogramWidth ? count : (count * kHistogramWidth + most - 1) / most;
    std::string bar(marks, '#');
    // The gap belongs to the bar; without one, the count starts right at the column.
    if (marks > 0) bar += ' ';
    text.line(padded("score " + std::to_string(s), kNameColumn) + bar +
              plural(count, "learner", "learners"));
  }
  text.endBlock();
}

void learners(const Gradebook& book, TextLayout& text) {
  const GradebookCourse& course = book.course;
  text.beginBlock("Learners:");
  for (const LearnerResult& learner : book.learners) {
    std::string line = padded(printableName(learner.learner, true), kNameColumn);
    // The figures and the two remarks on runs are skipped together, so such a learner takes one
    // line.
    if (!learner.started()) {
      text.line(line + std::string(kNotStartedText));
      continue;
    }
    // The two totals differ on purpose: the score is out of the questions with a key line, the
    // answered count out of all the questions of the course.
    line += "score " + ofTotal(learner.rightAtFirst, book.scores.outOf);
    line += ", answered " + ofTotal(learner.questionsAnswered, course.questions.size());
    line += ", right at first choice " + std::to_string(learner.rightAtFirst);
    line += ", texts " + ofTotal(learner.textsOpened, course.texts);
    line += ", lessons " + ofTotal(learner.lessonsOpened, course.lessons);
    line += ", time " + durationText(learner.secondsInCourse);
    line += ", last seen " +
            (learner.lastSeen.date.empty() ? std::string("unknown") : stampText(learner.lastSeen));
    text.line(line);
    // Remarks on doubtful runs go on lines of their own beneath the learner, and are left out when
    // the count is zero.
    if (learner.runsCutOff > 0) {
      text.line(std::string(kNameColumn, ' ') + plural(learner.runsCutOff, "run", "runs") +
                " ended without quitting (cut off, or no end in the log)");
    }
    if (learner.mixedRuns > 0) {
      text.line(std::string(kNameColumn, ' ') + plural(learner.mixedRuns, "run", "runs") +
                " mixed with another's in one log");
    }
  }
  if (book.learners.empty()) text.line("none");
  text.endBlock();
}

// One nested block per started learner, with a line for each course question. learner.questions is
// read by the same q as course.questions, so both must keep the same order.
void answers(const Gradebook& book, TextLayout& text) {
  const GradebookCourse& course = book.course;
  text.beginBlock("Answers (first choice):");
  for (const LearnerResult& learner : book.learners) {
    if (!learner.started()) continue;
    text.beginBlock(printableName(learner.learner, true));
    for (std::size_t q = 0; q < course.questions.size(); ++q) {
      const QuestionResult& answered = learner.questions[q];
      std::string line = padded(printableText(course.files[course.questions[q]].name), kNameColumn);
      // With no choices made there is no first choice, verdict or time to print, so the line ends
      // here; the question is still listed.
      if (answered.choices == 0) {
        text.line(line + "not answered");
        continue;
      }
      line += padded(printableText(answered.firstChoice), kLetterColumn);
      line += padded(rightText(answered), kRightColumn);
      line += padded(plural(answered.choices, "choice", "choices"), kChoicesColumn);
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
    // Empty key letters mean that the question has no key. Both forms are padded to the same width
    // to keep the next column straight.
    const std::string& key = course.rightLetters[q];
    line += padded(key.empty() ? "no key" : "key " + printableText(key), kRightColumn);
    // The total is the learners who answered this question, not the whole class. The share and the
    // discrimination are added just when they have a value, so a missing one is not shown as zero.
    line += "right at first choice " + ofTotal(summary.rightAtFirst, summary.answered);
    if (summary.share) line += " (" + shareText(summary.share) + ")";
    if (summary.discrimination) line += ", discrimination " + shareText(summary.discrimination);
    text.line(line);
    std::string letters;
    // Builds one comma-separated list, a star marking the letters of the key. With 3 answers, one
    // A and two B where B is right, it reads "A 1 (0.33), B* 2 (0.67)".
    for (const LetterCount& letter : summary.letters) {
      letters += (letters.empty() ? "" : ", ") + std::string(1, letter.letter) +
                 (letter.right ? "*" : "") + " " + std::to_string(letter.count);
      // Guards the division when nobody answered; the letters are then listed with their bare
      // counts. The casts are needed because dividing the two integers would cut each share below
      // 1 to 0.
      if (summary.answered > 0) {
        letters +=
            " (" +
            shareText(static_cast<double>(letter.count) / static_cast<double>(summary.answered)) +
            ")";
      }
    }
    const std::string indent(kNameColumn, ' ');
    if (!letters.empty()) {
      std::string choices = indent + "first choices: ";
      choices += letters;
      text.line(choices);
    }
    if (summary.reversed()) text.line(indent + std::string(kReversedText));
  }
  text.line("(* a letter of the key. Discrimination: the share right among the strongest 27%");
  text.line(" by score less the share among the weakest 27%; ties at a group's edge share it.)");
  text.endBlock();
}

// Groups by comparing each note with the one before, so book.notes must hold the notes of a file
// next to each other. A file that came up again later would get a second heading.
void notes(const Gradebook& book, TextLayout& text) {
  const GradebookCourse& course = book.course;
  text.beginBlock("Notes (on each question's answer screen and each text):");
  // The size is an index no file can have, so it stands for "no block open yet": the first note
  // opens a block without closing one.
  std::size_t file = course.files.size();
  for (const GradebookNote& note : book.notes) {
    if (note.file != file) {
      if (file != course.files.size()) text.endBlock();
      file = note.file;
      text.beginBlock(printableText(course.files[file].name) + " (" +
                      std::string(courseFileKindName(course.files[file].kind)) + ")");
    }
    text.line(printableName(note.learner, true) + ", " + stampText(note.stamp) + ":");
    for (const std::string& comment : note.comments) text.line("  " + printableText(comment));
  }
  // Closes the last file's block, which the loop leaves open. Without it the endBlock below would
  // close that inner block and leave the outer one open. With no notes, file still has its
  // starting value and nothing is closed.
  if (file != course.files.size()) text.endBlock();
  if (book.notes.empty()) text.line("none");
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
  // The names are gathered first and written after the block has ended, so the line stands outside
  // the list, and says "none" when each file was opened by someone.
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
  // Unsigned subtraction: learnersStarted must not exceed the number of learners, or the result
  // wraps to a huge count. With 12 learners and 9 started, the line begins "12 learners (3 not
  // started)".
  const std::size_t waiting = book.learners.size() - book.learnersStarted;
  text.line(plural(book.learners.size(), "learner", "learners") +
            (waiting > 0 ? " (" + std::to_string(waiting) + " " + std::string(kNotStartedText) + ")"
                         : std::string()) +
            "; the course has " + plural(course.questions.size(), "question", "questions") + ", " +
            plural(course.texts, "text", "texts") + ", " +
            plural(course.lessons, "lesson", "lessons"));
  text.blankLine();
  scores(book, text);
  text.blankLine();
  learners(book, text);
  text.blankLine();
  questions(book, text);
  text.blankLine();
  answers(book, text);
  text.blankLine();
  notes(book, text);
  text.blankLine();
  files(book, text);
  // Pushes the text on to the stream's buffer before returning; whether writing worked is left for
  // the caller to test on the stream.
  out.flush();
}

}  // namespace coursh
