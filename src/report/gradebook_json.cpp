// The gradebook as one JSON document: the course, the learners each with their choices per
// question, the questions with the class's results, and the files with the number of learners
// who opened them. Values stand as they are; a figure without a value (no key line) is null.
#include <ostream>

#include "report/gradebook_writer.h"
#include "report/json_writer.h"

namespace coursh {
namespace {

using enum JsonLayout;

// Writes a finished Gradebook as one JSON object, in the order in which the keys are called.
// writeGradebookJson opens the root, writes the facts of the course, calls learner once for each
// learner, then adds the questions, the files and the names of unopened files. The lists are
// parallel: course.questions holds indexes into course.files, while the results, summaries and
// right letters are read by position in course.questions. No index is checked here, so the
// Gradebook must arrive with lists of matching length.
std::int64_t number(std::size_t value) { return static_cast<std::int64_t>(value); }

void learner(JsonWriter& json, const Gradebook& book, const LearnerResult& learner) {
  const GradebookCourse& course = book.course;
  json.beginObject();
  json.key("learner").string(learner.learner);
  json.key("logs").number(number(learner.logs));
  json.key("runs").number(number(learner.runs));
  json.key("mixedRuns").number(number(learner.mixedRuns));
  json.key("questionsAnswered").number(number(learner.questionsAnswered));
  json.key("rightAtFirstChoice").number(number(learner.rightAtFirst));
  json.key("textsOpened").number(number(learner.textsOpened));
  json.key("lessonsOpened").number(number(learner.lessonsOpened));
  json.key("secondsInCourse").number(learner.secondsInCourse);
  json.key("answers").beginArray();
  // The loop follows the course, not the learner's answers, so an unanswered question still gets
  // its object. With course.questions {4, 7}, q = 1 takes the name from files[7] but the result
  // from learner.questions[1].
  for (std::size_t q = 0; q < course.questions.size(); ++q) {
    const QuestionResult& answered = learner.questions[q];
    json.beginObject(Inline);
    json.key("question").string(course.files[course.questions[q]].name);
    json.key("choices").number(number(answered.choices));
    json.key("firstChoice");
    if (answered.choices == 0) {
      json.null();
    } else {
      json.string(answered.firstChoice);
    }
    json.key("right");
    // The optional is tested before its value: a wrong first choice is false, and only a result
    // that could not be judged is null.
    if (answered.rightAtFirst) {
      json.boolean(*answered.rightAtFirst);
    } else {
      json.null();
    }
    json.key("time");
    // An empty date marks a missing time, and the whole member is then null rather than an object
    // of empty strings.
    if (answered.firstTime.date.empty()) {
      json.null();
    } else {
      json.beginObject(Inline);
      json.key("date").string(answered.firstTime.date);
      json.key("time").string(answered.firstTime.time);
      json.key("isoTime");
      // A date and time that give no ISO moment are still written as they stand; only isoTime
      // becomes null.
      std::optional<std::string> iso = isoTime(answered.firstTime);
      if (iso) {
        json.string(*iso);
      } else {
        json.null();
      }
      json.endObject();
    }
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

}  // namespace

void writeGradebookJson(const Gradebook& book, std::ostream& out) {
  const GradebookCourse& course = book.course;
  JsonWriter json(out);
  json.beginObject();
  json.key("subject").string(course.subject);
  json.key("answerKey");
  if (course.hasKey) {
    json.string(course.keyFile);
  } else {
    json.null();
  }
  json.key("questionCount").number(number(course.questions.size()));
  json.key("textCount").number(number(course.texts));
  json.key("lessonCount").number(number(course.lessons));
  json.key("learners").beginArray();
  // The loop variable is not called learner because that name would hide the function called here.
  for (const LearnerResult& one : book.learners) learner(json, book, one);
  json.endArray();
  json.key("questions").beginArray();
  for (std::size_t q = 0; q < course.questions.size(); ++q) {
    const QuestionSummary& summary = book.questions[q];
    json.beginObject(Inline);
    json.key("question").string(course.files[course.questions[q]].name);
    json.key("key").string(course.rightLetters[q]);
    json.key("answered").number(number(summary.answered));
    json.key("rightAtFirstChoice").number(number(summary.rightAtFirst));
    json.key("share");
    // A share of 0 is a value and is written as a number; null is kept for no share at all.
    if (summary.share) {
      json.fixed(*summary.share, 2);
    } else {
      json.null();
    }
    json.endObject();
  }
  json.endArray();
  json.key("files").beginArray();
  for (std::size_t f = 0; f < course.files.size(); ++f) {
    json.beginObject(Inline);
    json.key("file").string(course.files[f].name);
    json.key("kind").string(courseFileKindName(course.files[f].kind));
    // Counts are indexed by file, so f serves both lists, unlike the question loops.
    json.key("learnersOpened").number(number(book.learnersOpened[f]));
    json.endObject();
  }
  json.endArray();
  json.key("openedByNobody").beginArray(Inline);
  for (std::size_t f : book.openedByNobody) json.string(course.files[f].name);
  json.endArray();
  json.endObject();
}

}  // namespace coursh
