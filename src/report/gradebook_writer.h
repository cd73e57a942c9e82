// The gradebook written out: as text to read (every table), as CSV (one table, named, under its
// fixed header), as one JSON document or as one HTML page. Each writer only lays out the figures
// of a Gradebook.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "report/gradebook.h"

namespace coursh {

enum class GradebookTable { Learners, Answers, Questions, Files, Grades };

// The words for a learner on the roster with no run in the logs, and for a question that the
// stronger learners did worse on.
inline constexpr std::string_view kNotStartedText = "not started";
inline constexpr std::string_view kReversedText =
    "flag: the stronger learners did worse on it than the weaker";

struct GradebookTableName {
  std::string_view name;
  GradebookTable table;
  std::string_view header;  // the CSV header, fixed
};

inline constexpr std::array<GradebookTableName, 5> kGradebookTables = {{
    {"learners", GradebookTable::Learners,
     "learner,logs,runs,mixed_runs,questions,answered,right_first,texts,texts_opened,lessons,"
     "lessons_opened,seconds"},
    {"answers", GradebookTable::Answers,
     "learner,question,choices,first_choice,right,date,time,iso_time,log,line"},
    {"questions", GradebookTable::Questions,
     "question,key,answered,right_first,share,discrimination,stronger_did_worse,first_choices"},
    {"files", GradebookTable::Files, "file,kind,learners_opened"},
    // Followed by a column for each question of the course, named by its file.
    {"grades", GradebookTable::Grades, "learner,started,last_seen,runs_cut_off,out_of,score"},
}};

// "learners", "answers", "questions", "files" or "grades"; nothing for any other name.
std::optional<GradebookTable> gradebookTableNamed(std::string_view name);

// The share as the writers print it: "0.67"; empty for none.
std::string shareText(const std::optional<double>& share);
// Hours, minutes and seconds: "1:02:05".
std::string durationText(std::int64_t seconds);

void writeGradebookText(const Gradebook& book, std::ostream& out);
void writeGradebookCsv(const Gradebook& book, GradebookTable table, std::ostream& out);
void writeGradebookJson(const Gradebook& book, std::ostream& out);
// One page that needs nothing else: the class as two charts, then every table.
void writeGradebookHtml(const Gradebook& book, std::ostream& out);

}  // namespace coursh
