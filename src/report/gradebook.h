// The gradebook's figures as plain data: the course (its files and its answer key), and what the
// logs of a class say of it, per learner, per question and per file. It is computed once from the
// logs (gradebook_builder.h) and read by each writer (text, CSV, JSON, HTML); no writer computes a
// figure of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/log_items.h"
#include "report/log_lines.h"

namespace coursh {

// The kinds of file a learner opens, as the trail names them.
enum class CourseFileKind { Menu, Text, Question, Sequence, Music };

// A file the course reaches from its start and function keys (the checker's walk), named as the
// course's Actions name it, which is how the trail names it.
struct CourseFile {
  std::string name;
  CourseFileKind kind = CourseFileKind::Text;
};

// The course as the gradebook knows it.
struct GradebookCourse {
  std::string subject;  // the subject file, as given
  // Every file reached, in the walk's order: no name twice.
  std::vector<CourseFile> files;
  bool hasKey = false;  // the subject names an answer key
  std::string keyFile;
  // For each file of kind Question, in the order of `files`: its right letters ("B", "AC"),
  // empty when the key has no line for it.
  std::vector<std::string> rightLetters;
  // The places in `files` of the questions, texts and lessons (sequences), in order.
  std::vector<std::size_t> questions;
  std::size_t texts = 0;
  std::size_t lessons = 0;
};

// One learner's choices on one question, over every run of theirs.
struct QuestionResult {
  std::size_t choices = 0;  // 0: never answered
  std::string firstChoice;  // a letter
  // Whether the first choice is one of the key's letters; nothing without a key line.
  std::optional<bool> rightAtFirst;
  // The trail entry of the question when it was first answered; empty when the log lost it.
  LogStamp firstTime;
  std::string firstLog;  // where the first choice is
  LineNumber firstLine = 0;
};

struct LearnerResult {
  std::string learner;  // the login name of the logs' owner
  std::size_t logs = 0;
  std::size_t runs = 0;
  std::size_t mixedRuns = 0;  // runs mixed with another's (report/interleaving.h)
  // Runs that ended without quitting: cut off (LoggedRun::cutOff) or with no end in the log.
  std::size_t runsCutOff = 0;
  // The latest moment any of the learner's logs holds; empty when none names one.
  LogStamp lastSeen;
  // One per question of the course, in the order of GradebookCourse::questions.
  std::vector<QuestionResult> questions;
  // One per file of the course: the learner opened it at least once.
  std::vector<bool> opened;
  std::size_t questionsAnswered = 0;
  std::size_t rightAtFirst = 0;
  std::size_t textsOpened = 0;
  std::size_t lessonsOpened = 0;
  // From each run's start to its last stamp, added up.
  std::int64_t secondsInCourse = 0;
  // On the roster but with no run in any log read.
  bool started() const { return runs > 0; }
};

// How many learners chose a letter first on a question.
struct LetterCount {
  char letter = 'A';
  std::size_t count = 0;
  bool right = false;  // one of the key's letters
};

// The class's figures for one question.
struct QuestionSummary {
  std::size_t answered = 0;      // learners who answered it
  std::size_t rightAtFirst = 0;  // learners right at their first choice
  // rightAtFirst / answered; nothing when nobody answered or the key has no line for it.
  std::optional<double> share;
  // Every letter chosen first by someone or named by the key, in letter order.
  std::vector<LetterCount> letters;
  // The share right at the first choice among the strongest 27% of the learners who started
  // (by score) less the share among the weakest 27%; a learner who did not answer counts as not
  // right. Learners tied on the score at a group's edge each count in it by an equal part, so
  // no order among them decides. Nothing without a key line, when nobody answered, or with fewer
  // than two learners.
  std::optional<double> discrimination;
  // The stronger learners did worse on it than the weaker: a discrimination below 0.
  bool reversed() const { return discrimination && *discrimination < 0; }
};

// The scores of the learners who started: each the questions right at the first choice.
struct ScoreSummary {
  std::size_t learners = 0;
  std::size_t outOf = 0;  // the questions with a key line
  double mean = 0;
  double median = 0;
  double spread = 0;  // the standard deviation, of a sample (n - 1); 0 for one learner
  // histogram[s]: the learners whose score is s, for s from 0 to outOf.
  std::vector<std::size_t> histogram;
};

// A note taken on a question's answer screen or on a text of the course.
struct GradebookNote {
  std::string learner;
  std::size_t file = 0;  // its place in GradebookCourse::files
  LogStamp stamp;
  std::vector<std::string> comments;  // the lines typed, less the empty ones that close it
  std::string log;
  LineNumber line = 0;
};

struct Gradebook {
  GradebookCourse course;
  // By login name.
  std::vector<LearnerResult> learners;
  // One per question of the course.
  std::vector<QuestionSummary> questions;
  // One per file of the course: how many learners opened it.
  std::vector<std::size_t> learnersOpened;
  // The places in course.files of the files nobody opened.
  std::vector<std::size_t> openedByNobody;
  ScoreSummary scores;
  // In the order of the course's files, then of the learners, then of the logs.
  std::vector<GradebookNote> notes;
  std::size_t learnersStarted = 0;
};

// "menu", "text", "qamc", "sequence", "music": the trail's kind of the file.
std::string_view courseFileKindName(CourseFileKind kind);

}  // namespace coursh
