// Each run read adds to its learner (the log's owner): its choices on the course's questions, the
// course's files it opened, and its time from start to its last stamp. The class's figures are
// made from the learners' at the end.
#include "report/gradebook_builder.h"

#include <algorithm>
#include <array>
#include <variant>

#include "course/action.h"
#include "report/interleaving.h"
#include "report/item_analysis.h"
#include "report/question_choices.h"
#include "report/report_names.h"

namespace coursh {
namespace {

// Turns a class's logs, fed in one run and one note at a time, into the gradebook's figures.
// beginLog must come before a log's runs and notes, since they take their owner and path from the
// source it keeps. Choices, files opened and time gather per learner in vectors sized to the
// course, so a question or file is found by its place. gradebook() then totals copies of the
// learners, derives the class's figures and hands the result to analyseItems, which needs those
// totals already made.
constexpr std::int64_t kSecondsPerDay = 86400;

// Reads digits left to right: "1984" goes 1, 19, 198, 1984. It checks neither the length nor the
// characters, so callers must know that `count` digits stand at `at`.
int digitsOf(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Days from 1970-01-01 to a date of the Gregorian calendar (the civil-from-days rule, reversed).
std::int64_t daysFromCivil(int year, int month, int day) {
  // January and February count as the end of the year before, which puts a leap day last and
  // spares it a case of its own. 1970-01-01 becomes year 1969, day 306 of a year that starts in
  // March: era 4, day 135080 of the era, and 584388 + 135080 - 719468 = 0.
  year -= month <= 2 ? 1 : 0;
  const int era = year / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return std::int64_t{era} * 146097 + dayOfEra - 719468;
}

// The run's time in the course: from its start to the last stamp it holds.
std::int64_t secondsOfRun(const LoggedRun& run) {
  // A run numbered 0 lends no start; its first readable stamp among the records stands in for it.
  std::optional<std::int64_t> first = run.number != 0 ? secondsOf(run.start) : std::nullopt;
  std::optional<std::int64_t> last = first;
  auto see = [&](const LogStamp& stamp) {
    std::optional<std::int64_t> at = secondsOf(stamp);
    if (!at) return;
    if (!first) first = at;
    // The largest stamp counts, not the last one read, so stamps out of order can't shorten the
    // time: a start at 100 with stamps 160 and 130 gives 60 seconds. A run without a readable
    // stamp gives 0.
    last = last ? std::max(*last, *at) : *at;
  };
  for (const LoggedRecord& record : run.records) {
    if (const auto* entry = std::get_if<LoggedEntry>(&record)) see(entry->stamp);
    if (const auto* visit = std::get_if<LoggedVisit>(&record)) see(visit->stamp);
  }
  if (!first || !last || *last < *first) return 0;
  return *last - *first;
}

// The letters chosen first, the scores and each question's discrimination, over the learners
// who started.
void analyseItems(Gradebook& book) {
  const GradebookCourse& course = book.course;
  std::vector<std::size_t> scores;
  for (const LearnerResult& learner : book.learners) {
    // `scores` here and `right` below skip the same learners in the same order, so one position
    // means one learner in both. A filter changed in one loop must change in the other.
    if (learner.started()) scores.push_back(learner.rightAtFirst);
  }
  book.learnersStarted = scores.size();
  std::size_t keyed = 0;
  for (const std::string& right : course.rightLetters) keyed += right.empty() ? 0 : 1;
  book.scores = scoreSummary(scores, keyed);
  for (std::size_t q = 0; q < course.questions.size(); ++q) {
    const std::string& key = course.rightLetters[q];
    std::array<std::size_t, 26> chosen{};
    std::vector<bool> right;
    for (const LearnerResult& learner : book.learners) {
      if (!learner.started()) continue;
      const QuestionResult& answered = learner.questions[q];
      right.push_back(answered.rightAtFirst.value_or(false));
      const std::string& letter = answered.firstChoice;
      // A choice that isn't a single letter from A to Z adds to no letter, though it still counts
      // as an answer.
      if (answered.choices > 0 && letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z') {
        ++chosen[static_cast<std::size_t>(letter[0] - 'A')];
      }
    }
    QuestionSummary& summary = book.questions[q];
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const char letter = static_cast<char>('A' + i);
      const bool isKey = key.find(letter) != std::string::npos;
      // With key "AC" and first choices B, B, A the list is A 1, B 2, C 0: C stays because the key
      // names it.
      if (chosen[i] > 0 || isKey) summary.letters.push_back({letter, chosen[i], isKey});
    }
    if (!key.empty() && summary.answered > 0) {
      summary.discrimination = discriminationIndex(scores, right);
    }
  }
}

}  // namespace

std::optional<std::int64_t> secondsOf(const LogStamp& stamp) {
  // Goes first because the fixed positions read below (month at 0, day at 3, year at 6) hold only
  // for a stamp that isoTime accepts.
  if (!isoTime(stamp)) return std::nullopt;
  const std::string_view date = stamp.date;
  const std::string_view time = stamp.time;
  const std::int64_t days =
      daysFromCivil(digitsOf(date, 6, 4), digitsOf(date, 0, 2), digitsOf(date, 3, 2));
  const int seconds =
      digitsOf(time, 0, 2) * 3600 + digitsOf(time, 3, 2) * 60 + digitsOf(time, 6, 2);
  return days * kSecondsPerDay + seconds;
}

GradebookBuilder::GradebookBuilder(GradebookCourse course) : course_(std::move(course)) {
  for (std::size_t i = 0; i < course_.files.size(); ++i) {
    // Names are indexed by their course key, and each lookup must go through courseKeyOf too.
    // Where two names share a key, emplace keeps the first place.
    fileIndex_.emplace(courseKeyOf(course_.files[i].name), i);
  }
  for (std::size_t q = 0; q < course_.questions.size(); ++q) {
    questionIndex_.emplace(course_.questions[q], q);
  }
}

// Makes the learner at the first mention, by the roster, a log, a run or a note. The map holds
// them by name, which gives the gradebook its order.
LearnerResult& GradebookBuilder::learner(const std::string& name) {
  auto found = learners_.find(name);
  if (found != learners_.end()) return found->second;
  LearnerResult made;
  made.learner = name;
  made.questions.resize(course_.questions.size());
  made.opened.resize(course_.files.size());
  return learners_.emplace(name, std::move(made)).first->second;
}

void GradebookBuilder::beginLog(const LogSource& source) {
  source_ = source;
  if (source.kind == LogKind::Activity) ++learner(source.owner).logs;
}

void GradebookBuilder::see(LearnerResult& result, const LogStamp& stamp) {
  std::optional<std::int64_t> at = secondsOf(stamp);
  if (!at) return;
  // Without an earlier moment the stamp is taken at once; otherwise only a later one replaces it,
  // and an equal one leaves the stamp already kept.
  auto [last, made] = lastSeconds_.emplace(result.learner, *at);
  if (!made && last->second >= *at) return;
  last->second = *at;
  result.lastSeen = stamp;
}

void GradebookBuilder::activityRun(const LoggedRun& run) {
  LearnerResult& result = learner(source_.owner);
  // Number 0 adds no run and no cut-off, but the records below are still read for files opened and
  // choices.
  if (run.number != 0) {
    ++result.runs;
    see(result, run.start);
    if (!run.ended || run.cutOff) ++result.runsCutOff;
  }
  if (runsInterleave(run)) ++result.mixedRuns;
  for (const LoggedRecord& record : run.records) {
    if (const auto* visit = std::get_if<LoggedVisit>(&record)) see(result, visit->stamp);
    const auto* entry = std::get_if<LoggedEntry>(&record);
    if (entry == nullptr) continue;
    see(result, entry->stamp);
    if (entry->event != EntryEvent::Open) continue;
    auto file = fileIndex_.find(courseKeyOf(entry->action.file));
    if (file != fileIndex_.end()) result.opened[file->second] = true;
  }
  for (const RunChoice& choice : choicesOf(run)) {
    auto file = fileIndex_.find(courseKeyOf(choice.questionFile));
    if (file == fileIndex_.end()) continue;
    auto question = questionIndex_.find(file->second);
    if (question == questionIndex_.end()) continue;
    QuestionResult& answered = result.questions[question->second];
    // Each choice is counted, but only the first goes on to fill the fields below. First means
    // first in the order the runs arrive, so a choice read later doesn't replace it, whatever its
    // stamp.
    if (answered.choices++ > 0) continue;
    answered.firstChoice = choice.letter;
    const std::string& right = course_.rightLetters[question->second];
    // Without a key line rightAtFirst stays empty, which keeps "no key" apart from "not right".
    // With key "AC", choice "C" is right and "B" is not.
    if (!right.empty()) {
      answered.rightAtFirst =
          choice.letter.size() == 1 && right.find(choice.letter[0]) != std::string::npos;
    }
    if (choice.asking != nullptr) answered.firstTime = choice.asking->stamp;
    answered.firstLog = source_.path;
    answered.firstLine = choice.line;
  }
  result.secondsInCourse += secondsOfRun(run);
}

void GradebookBuilder::endLog(const LogTotals& /*totals*/) {}

// Only the notes the gradebook shows beside a file are kept: on a question's answer screen and
// on a text of the course.
void GradebookBuilder::note(const LoggedNote& note) {
  LearnerResult& result = learner(source_.owner);
  // Comes before the filters, so a note that isn't kept still moves the learner's last seen
  // moment.
  if (note.hasStamp) see(result, note.stamp);
  if (note.screen != NoteScreen::Question && note.screen != NoteScreen::Text) return;
  auto file = fileIndex_.find(courseKeyOf(note.file));
  if (file == fileIndex_.end()) return;
  const CourseFileKind kind = course_.files[file->second].kind;
  const bool onQuestion = note.screen == NoteScreen::Question;
  // The screen and the course's own kind of the file must agree; a note from a question's screen
  // on a file the course holds as a text is dropped.
  if (kind != (onQuestion ? CourseFileKind::Question : CourseFileKind::Text)) return;
  GradebookNote kept{result.learner, file->second, note.stamp,
                     note.comments,  source_.path, note.line};
  kept.comments.resize(typedLineCount(note));
  notes_.push_back(std::move(kept));
}

Gradebook GradebookBuilder::gradebook() const {
  Gradebook book;
  book.course = course_;
  book.questions.resize(course_.questions.size());
  book.learnersOpened.resize(course_.files.size());
  for (const auto& [name, kept] : learners_) {
    // The totals are added up on a copy, from 0, so the builder stays as it was and can be asked
    // again after more logs without counting twice.
    LearnerResult learner = kept;
    for (std::size_t q = 0; q < learner.questions.size(); ++q) {
      const QuestionResult& answered = learner.questions[q];
      if (answered.choices == 0) continue;
      ++learner.questionsAnswered;
      ++book.questions[q].answered;
      if (answered.rightAtFirst.value_or(false)) {
        ++learner.rightAtFirst;
        ++book.questions[q].rightAtFirst;
      }
    }
    for (std::size_t f = 0; f < course_.files.size(); ++f) {
      if (!learner.opened[f]) continue;
      ++book.learnersOpened[f];
      if (course_.files[f].kind == CourseFileKind::Text) ++learner.textsOpened;
      if (course_.files[f].kind == CourseFileKind::Sequence) ++learner.lessonsOpened;
    }
    book.learners.push_back(std::move(learner));
  }
  for (std::size_t q = 0; q < book.questions.size(); ++q) {
    QuestionSummary& summary = book.questions[q];
    if (summary.answered > 0 && !course_.rightLetters[q].empty()) {
      summary.share =
          static_cast<double>(summary.rightAtFirst) / static_cast<double>(summary.answered);
    }
  }
  for (std::size_t f = 0; f < course_.files.size(); ++f) {
    if (book.learnersOpened[f] == 0) book.openedByNobody.push_back(f);
  }
  analyseItems(book);
  book.notes = notes_;
  // Equal file and learner leave the order in which the notes were read, which is why the sort
  // must be stable.
  std::stable_sort(book.notes.begin(), book.notes.end(),
                   [](const GradebookNote& a, const GradebookNote& b) {
                     return a.file != b.file ? a.file < b.file : a.learner < b.learner;
                   });
  return book;
}

std::string_view courseFileKindName(CourseFileKind kind) {
  switch (kind) {
    // clang-format off
    case CourseFileKind::Menu: return kindText(ActionKind::Menu);
    case CourseFileKind::Text: return kindText(ActionKind::Text);
    case CourseFileKind::Question: return kindText(ActionKind::Question);
    case CourseFileKind::Sequence: return kindText(ActionKind::Sequence);
    case CourseFileKind::Music: return kindText(ActionKind::Music);
      // clang-format on
  }
  // Reached only by a value outside the enumeration.
  return kindText(ActionKind::Text);
}

}  // namespace coursh
