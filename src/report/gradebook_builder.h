// Building the gradebook from the logs of a class as they are read: it takes the runs as any
// writer of the report does, one at a time, and keeps per learner only what the gradebook shows
// (a figure per question and per file of the course), so its memory is the course's size times
// the learners, whatever the size of the logs.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "course/answer_key_reader.h"
#include "report/gradebook.h"
#include "report/report_writer.h"

namespace coursh {

// Seconds since 1980 of a log's stamp; nothing when it names no moment.
std::optional<std::int64_t> secondsOf(const LogStamp& stamp);

class GradebookBuilder : public ReportWriter {
 public:
  explicit GradebookBuilder(GradebookCourse course);

  void beginLog(const LogSource& source) override;
  void activityRun(const LoggedRun& run) override;
  void endLog(const LogTotals& totals) override;
  void endReport() override {}
  void notesRunBegins(const NotesRun& /*run*/) override {}
  void note(const LoggedNote& note) override;
  void unreadableNotesLine(LineNumber /*line*/) override {}
  void notesRunEnds(const NotesRun& /*run*/) override {}

  // A learner of the class, listed whether or not any log of theirs is read.
  void addToRoster(const std::string& name) { learner(name); }

  // The figures of every log read so far.
  Gradebook gradebook() const;

 private:
  LearnerResult& learner(const std::string& name);
  void see(LearnerResult& result, const LogStamp& stamp);

  GradebookCourse course_;
  std::unordered_map<std::string, std::size_t> fileIndex_;      // course key -> place in files
  std::unordered_map<std::size_t, std::size_t> questionIndex_;  // place in files -> question
  std::map<std::string, LearnerResult> learners_;
  // The moment of each learner's lastSeen, in seconds, to compare with.
  std::unordered_map<std::string, std::int64_t> lastSeconds_;
  std::vector<GradebookNote> notes_;
  LogSource source_;
};

}  // namespace coursh
