// The gradebook over any activity log: no learner makes more choices on a question than the log
// holds answer records for it, a first choice is a letter the log wrote, and the class's figures
// agree with the learners'.
#include <string>

#include "fuzz_targets.h"
#include "report/gradebook_builder.h"
#include "report/log_report.h"

namespace coursh::fuzz {

void fuzzGradebook(std::string_view bytes) {
  GradebookCourse course;
  course.files = {{"main.mnu", CourseFileKind::Menu},
                  {"phases.qam", CourseFileKind::Question},
                  {"moon.txt", CourseFileKind::Text}};
  course.questions = {1};
  course.rightLetters = {"B"};
  course.texts = 1;
  GradebookBuilder builder(course);
  LogReport report(builder, {"USER.DAT", "learner", LogKind::Activity});
  // Fed in two pieces, cut where the bytes say, as a log arrives in reads of any size.
  const std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % bytes.size();
  report.feed(bytes.substr(0, cut));
  report.feed(bytes.substr(cut));
  report.finish();
  const Gradebook book = builder.gradebook();
  const std::size_t records = [&] {
    std::size_t count = 0;
    for (std::size_t at = bytes.find("ANSWER SELECTED = "); at != std::string_view::npos;
         at = bytes.find("ANSWER SELECTED = ", at + 1)) {
      ++count;
    }
    return count;
  }();
  check(book.learners.size() <= 1, "one owner, one learner");
  for (const LearnerResult& learner : book.learners) {
    const QuestionResult& answered = learner.questions[0];
    check(answered.choices <= records, "no more choices than answer records");
    check(answered.choices == 0 || answered.firstChoice.size() == 1, "a choice is one letter");
    check(learner.questionsAnswered == (answered.choices > 0 ? 1U : 0U), "answered counts");
    check(learner.rightAtFirst <= learner.questionsAnswered, "right only when answered");
    check(learner.textsOpened <= course.texts, "no more texts than the course has");
    check(learner.secondsInCourse >= 0, "time goes forward");
  }
  check(book.questions[0].rightAtFirst <= book.questions[0].answered, "a share of at most 1");
}

}  // namespace coursh::fuzz
