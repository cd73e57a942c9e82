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

enum class GradebookTable { Learners, Answers, Questions, Files };

struct GradebookTableName {
  std::string_view name;
  GradebookTable table;
  std::string_view header;  // the CSV header, fixed
};

inline constexpr std::array<GradebookTableName, 4> kGradebookTables = {{
    {"learners", GradebookTable::Learners,
     "learner,logs,runs,mixed_runs,questions,answered,right_first,texts,texts_opened,lessons,"
     "lessons_opened,seconds"},
    {"answers", GradebookTable::Answers,
     "learner,question,choices,first_choice,right,date,time,iso_time,log,line"},
    {"questions", GradebookTable::Questions, "question,key,answered,right_first,share"},
    {"files", GradebookTable::Files, "file,kind,learners_opened"},
}};

// "learners", "answers", "questions" or "files"; nothing for any other name.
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
