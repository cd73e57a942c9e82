// The gradebook as CSV, one table at a time under its fixed header, one row per learner, per
// learner and question, per question or per file: a table a spreadsheet or sqlite3 loads as it is.
// The answers table has a row for every question of the course, answered or not (choices 0); the
// grades table a row per learner, the roster's included, and a column per question.
#include <array>
#include <cstdio>
#include <ostream>

#include "report/gradebook_writer.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Each table function streams its rows directly from the finished Gradebook, and writeGradebookCsv
// puts the matching header line in front. The order of the fields in a row is fixed here while the
// header text comes from kGradebookTables, so a column changed in one must be changed in the
// other. shareText and durationText turn figures into text for the HTML page too.
std::string count(std::size_t value) { return std::to_string(value); }

void learnersTable(const Gradebook& book, std::ostream& out) {
  const GradebookCourse& course = book.course;
  for (const LearnerResult& learner : book.learners) {
    out << csvNameField(learner.learner) << ',' << learner.logs << ',' << learner.runs << ','
        << learner.mixedRuns << ',' << course.questions.size() << ',' << learner.questionsAnswered
        << ',' << learner.rightAtFirst << ',' << course.texts << ',' << learner.textsOpened << ','
        << course.lessons << ',' << learner.lessonsOpened << ',' << learner.secondsInCourse << '\n';
  }
}

void answersTable(const Gradebook& book, std::ostream& out) {
  const GradebookCourse& course = book.course;
  for (const LearnerResult& learner : book.learners) {
    for (std::size_t q = 0; q < course.questions.size(); ++q) {
      const QuestionResult& answered = learner.questions[q];
      out << csvNameField(learner.learner) << ','
          << csvField(course.files[course.questions[q]].name) << ',' << answered.choices << ','
          << csvField(answered.firstChoice) << ',';
      if (answered.rightAtFirst) out << (*answered.rightAtFirst ? '1' : '0');
      out << ',' << csvField(answered.firstTime.date) << ',' << csvField(answered.firstTime.time)
          << ',' << isoTime(answered.firstTime).value_or("") << ',' << csvField(answered.firstLog)
          << ','
          << (answered.choices > 0 ? count(static_cast<std::size_t>(answered.firstLine)) : "")
          << '\n';
    }
  }
}

void questionsTable(const Gradebook& book, std::ostream& out) {
  const GradebookCourse& course = book.course;
  for (std::size_t q = 0; q < course.questions.size(); ++q) {
    const QuestionSummary& summary = book.questions[q];
    out << csvField(course.files[course.questions[q]].name) << ','
        << csvField(course.rightLetters[q]) << ',' << summary.answered << ','
        << summary.rightAtFirst << ',' << shareText(summary.share) << ','
        << shareText(summary.discrimination) << ',';
    if (summary.discrimination) out << (summary.reversed() ? '1' : '0');
    out << ',';
    std::string letters;
    for (const LetterCount& letter : summary.letters) {
      if (!letters.empty()) letters += ' ';
      letters += std::string(1, letter.letter) + (letter.right ? "*" : "") + "=" +
                 std::to_string(letter.count);
    }
    out << letters << '\n';
  }
}

// A row a learning system's gradebook takes as it is: per question 1 for right at the first
// choice, 0 for answered otherwise, empty for not answered or no key line.
void gradesTable(const Gradebook& book, std::ostream& out) {
  for (const LearnerResult& learner : book.learners) {
    out << csvNameField(learner.learner) << ',' << (learner.started() ? '1' : '0') << ','
        << isoTime(learner.lastSeen).value_or("") << ',' << learner.runsCutOff << ','
        << book.scores.outOf << ',';
    if (learner.started()) out << learner.rightAtFirst;
    for (const QuestionResult& answered : learner.questions) {
      out << ',';
      if (answered.choices > 0 && answered.rightAtFirst)
        out << (*answered.rightAtFirst ? '1' : '0');
    }
    out << '\n';
  }
}

void filesTable(const Gradebook& book, std::ostream& out) {
  const GradebookCourse& course = book.course;
  for (std::size_t f = 0; f < course.files.size(); ++f) {
    out << csvField(course.files[f].name) << ',' << courseFileKindName(course.files[f].kind) << ','
        << book.learnersOpened[f] << '\n';
  }
}

}  // namespace

// The name must match exactly, case included; an unknown one gives nothing, and the caller decides
// what follows.
std::optional<GradebookTable> gradebookTableNamed(std::string_view name) {
  for (const GradebookTableName& known : kGradebookTables) {
    if (known.name == name) return known.table;
  }
  return std::nullopt;
}

// Two decimals, so one right of three reads 0.33. A missing share gives an empty text, which keeps
// it apart from 0.00, where people answered and none was right.
std::string shareText(const std::optional<double>& share) {
  if (!share) return "";
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.2f", *share);
  return text.data();
}

// Hours are not folded into days: 3725 seconds read 1:02:05 and 90000 read 25:00:00.
std::string durationText(std::int64_t seconds) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld",
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  return text.data();
}

void writeGradebookCsv(const Gradebook& book, GradebookTable table, std::ostream& out) {
  for (const GradebookTableName& known : kGradebookTables) {
    if (known.table != table) continue;
    out << known.header;
    if (table == GradebookTable::Grades) {
      for (std::size_t q : book.course.questions) out << ',' << csvField(book.course.files[q].name);
    }
    out << '\n';
  }
  switch (table) {
    // clang-format off
    case GradebookTable::Learners: return learnersTable(book, out);
    case GradebookTable::Answers: return answersTable(book, out);
    case GradebookTable::Questions: return questionsTable(book, out);
    case GradebookTable::Files: return filesTable(book, out);
    case GradebookTable::Grades: return gradesTable(book, out);
      // clang-format on
  }
}

}  // namespace coursh
