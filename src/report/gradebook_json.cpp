// The gradebook as one JSON document: the course, the class's scores, the learners each with
// their choices per question, the questions with the class's results and item analysis, the
// files with the number of learners who opened them, and the notes beside their files. Values stand
// as they are; a figure without a value (no key line) is null.
#include <ostream>

#include "report/gradebook_writer.h"
#include "report/json_writer.h"

namespace coursh {
namespace {

using enum JsonLayout;

// Counts are std::size_t while JsonWriter is handed signed 64-bit numbers, so the cast is made
// here once, explicitly. A count beyond the signed range would turn negative.
std::int64_t number(std::size_t value) { return static_cast<std::int64_t>(value); }

// Tests whether a value is present, not what it is: a share of 0 is written as a number, and an
// absent one becomes null.
void optionalNumber(JsonWriter& json, const std::optional<double>& value) {
  if (value) {
    json.fixed(*value, 2);
  } else {
    json.null();
  }
}

// A stamp as its date, time and ISO time; null when the log holds none.
void stamp(JsonWriter& json, const LogStamp& stamp) {
  // An empty date alone marks a missing stamp; the time is not looked at. The null takes the place
  // of the whole object, so the key the caller has just written still gets exactly one value.
  if (stamp.date.empty()) {
    json.null();
    return;
  }
  json.beginObject(Inline);
  json.key("date").string(stamp.date);
  json.key("time").string(stamp.time);
  json.key("isoTime");
  // The ISO form can be missing although the date is there. Then isoTime alone is null, and date
  // and time stay as they were logged.
  std::optional<std::string> iso = isoTime(stamp);
  if (iso) {
    json.string(*iso);
  } else {
    json.null();
  }
  json.endObject();
}

// Writes its own key as well as the value, so it has to be called while an object is open. The
// histogram carries no labels: the position is the score, so [1, 0, 3] means one learner with
// score 0, none with 1 and three with 2.
void scores(JsonWriter& json, const ScoreSummary& scores) {
  json.key("scores").beginObject();
  json.key("learners").number(number(scores.learners));
  json.key("outOf").number(number(scores.outOf));
  json.key("mean").fixed(scores.mean, 2);
  json.key("median").fixed(scores.median, 2);
  json.key("spread").fixed(scores.spread, 2);
  json.key("histogram").beginArray(Inline);
  for (std::size_t count : scores.histogram) json.number(number(count));
  json.endArray();
  json.endObject();
}

void notes(JsonWriter& json, const Gradebook& book) {
  json.key("notes").beginArray();
  for (const GradebookNote& note : book.notes) {
    json.beginObject(Inline);
    // A note holds its file as an index into course.files. It is not checked here, so it must be
    // in range for the same course.
    json.key("file").string(book.course.files[note.file].name);
    json.key("kind").string(courseFileKindName(book.course.files[note.file].kind));
    json.key("learner").string(note.learner);
    json.key("time");
    stamp(json, note.stamp);
    json.key("log").string(note.log);
    json.key("line").number(note.line);
    json.key("typed").beginArray(Inline);
    for (const std::string& comment : note.comments) json.string(comment);
    json.endArray();
    json.endObject();
  }
  json.endArray();
}

// Writes one element of the learners array. Someone who has not started gets the same keys as the
// others, so readers need no second shape.
void learner(JsonWriter& json, const Gradebook& book, const LearnerResult& learner) {
  const GradebookCourse& course = book.course;
  json.beginObject();
  json.key("learner").string(learner.learner);
  json.key("started").boolean(learner.started());
  json.key("lastSeen");
  stamp(json, learner.lastSeen);
  json.key("score");
  // Null keeps a learner who never started apart from one who started and got nothing right, whose
  // score is 0. The same count goes out again below as rightAtFirstChoice, there without this
  // distinction.
  if (learner.started()) {
    json.number(number(learner.rightAtFirst));
  } else {
    json.null();
  }
  json.key("runsCutOff").number(number(learner.runsCutOff));
  json.key("logs").number(number(learner.logs));
  json.key("runs").number(number(learner.runs));
  json.key("mixedRuns").number(number(learner.mixedRuns));
  json.key("questionsAnswered").number(number(learner.questionsAnswered));
  json.key("rightAtFirstChoice").number(number(learner.rightAtFirst));
  json.key("textsOpened").number(number(learner.textsOpened));
  json.key("lessonsOpened").number(number(learner.lessonsOpened));
  json.key("secondsInCourse").number(learner.secondsInCourse);
  json.key("answers").beginArray();
  // Two steps of indexing: q is the place in the course's question list, and the entry there is an
  // index into course.files. With questions {2, 5}, q = 1 reads learner.questions[1] and the name
  // of files[5]. So learner.questions needs one entry per course question, in the same order.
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
    // Three outcomes: true, false, or null where the first choice was not judged. The optional is
    // tested before it is dereferenced, since a plain truth test on it would report a wrong choice
    // as right.
    if (answered.rightAtFirst) {
      json.boolean(*answered.rightAtFirst);
    } else {
      json.null();
    }
    json.key("time");
    stamp(json, answered.firstTime);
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
  scores(json, book.scores);
  json.key("learners").beginArray();
  // The loop variable cannot be called learner, as that would hide the function being called.
  for (const LearnerResult& one : book.learners) learner(json, book, one);
  json.endArray();
  json.key("questions").beginArray();
  // book.questions and course.rightLetters run parallel to course.questions, so the one q serves
  // all three; the file name again goes through the index stored there.
  for (std::size_t q = 0; q < course.questions.size(); ++q) {
    const QuestionSummary& summary = book.questions[q];
    json.beginObject(Inline);
    json.key("question").string(course.files[course.questions[q]].name);
    // A question without key letters gives an empty string here, not null; the text report prints
    // the same case as "no key".
    json.key("key").string(course.rightLetters[q]);
    json.key("answered").number(number(summary.answered));
    json.key("rightAtFirstChoice").number(number(summary.rightAtFirst));
    json.key("share");
    optionalNumber(json, summary.share);
    json.key("discrimination");
    optionalNumber(json, summary.discrimination);
    json.key("strongerDidWorse").boolean(summary.reversed());
    json.key("firstChoices").beginArray(Inline);
    for (const LetterCount& letter : summary.letters) {
      json.beginObject(Inline);
      // The letter is a single char, made into a one-character string for the writer.
      json.key("letter").string(std::string(1, letter.letter));
      json.key("count").number(number(letter.count));
      json.key("key").boolean(letter.right);
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.key("files").beginArray();
  for (std::size_t f = 0; f < course.files.size(); ++f) {
    json.beginObject(Inline);
    json.key("file").string(course.files[f].name);
    json.key("kind").string(courseFileKindName(course.files[f].kind));
    // learnersOpened is parallel to course.files and is read by the same index; openedByNobody
    // below holds such file indexes itself.
    json.key("learnersOpened").number(number(book.learnersOpened[f]));
    json.endObject();
  }
  json.endArray();
  json.key("openedByNobody").beginArray(Inline);
  for (std::size_t f : book.openedByNobody) json.string(course.files[f].name);
  json.endArray();
  notes(json, book);
  json.endObject();
}

}  // namespace coursh
