// The gradebook as one HTML page that needs nothing else: the class first, as two charts (each
// learner's progress through the course, each question's share right at the first choice), then
// every table of the text form. Inline CSS and SVG only; it prints on paper as it shows.
#include <ostream>
#include <string>
#include <vector>

#include "report/bar_chart.h"
#include "report/gradebook_writer.h"
#include "services/base/html_writer.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// The page is built from top to bottom in one HtmlWriter and reaches the stream only when it is
// finished. progressGroups and questionGroups turn the gradebook into bars for barChartSvg, while
// the table functions write their rows through Table, which opens its elements when made and
// closes them when destroyed. Elements are closed without being named, so each open needs its
// close in the right place, and a Table must be gone before anything is written after it. Names
// and letters from the course and the logs pass through printableText on their way in.
std::string ofTotal(std::size_t part, std::size_t total, std::string_view what) {
  return std::to_string(part) + " of " + std::to_string(total) + " " + std::string(what);
}

// Goes from the question's number to its place in course.files, and from there to the name; `q`
// itself is no index into the files.
std::string questionName(const Gradebook& book, std::size_t q) {
  return printableText(book.course.files[book.course.questions[q]].name);
}

std::vector<ChartGroup> progressGroups(const Gradebook& book) {
  const GradebookCourse& course = book.course;
  std::vector<ChartGroup> groups;
  for (const LearnerResult& learner : book.learners) {
    ChartGroup group{printableText(learner.learner), {}};
    group.bars.push_back({"texts", learner.textsOpened, course.texts,
                          ofTotal(learner.textsOpened, course.texts, "texts opened")});
    group.bars.push_back({"lessons", learner.lessonsOpened, course.lessons,
                          ofTotal(learner.lessonsOpened, course.lessons, "lessons opened")});
    // The total is every question of the course, not just those answered, so an unanswered
    // question holds this bar back as much as a wrong choice does.
    group.bars.push_back(
        {"right", learner.rightAtFirst, course.questions.size(),
         ofTotal(learner.rightAtFirst, course.questions.size(), "right at the first choice")});
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<ChartGroup> questionGroups(const Gradebook& book) {
  std::vector<ChartGroup> groups;
  for (std::size_t q = 0; q < book.questions.size(); ++q) {
    const QuestionSummary& summary = book.questions[q];
    std::string words =
        ofTotal(summary.rightAtFirst, summary.answered, "right at the first choice");
    // With three right of four answered the words become "3 of 4 right at the first choice
    // (0.75)".
    if (summary.share) words += " (" + shareText(summary.share) + ")";
    // Replaces the words built above: without a key rightAtFirst stays 0, and "0 of 4 right" would
    // read as if all four had chosen wrongly.
    if (book.course.rightLetters[q].empty())
      words = std::to_string(summary.answered) + " answered, no key";
    groups.push_back(
        {questionName(book, q), {{"share", summary.rightAtFirst, summary.answered, words}}});
  }
  return groups;
}

// Ties the table's open elements to a scope: the constructor leaves table and tbody open, row adds
// to the body, and the destructor closes both. Nothing else may be written to the same HtmlWriter
// while a Table lives, or it lands inside the body. The writer is held by reference and must
// outlive the Table.
class Table {
 public:
  // `numbers` says for each column whether it holds figures and must be at least as long as
  // `columns`. It is copied because row needs it later, when the caller's braced list is already
  // gone.
  Table(HtmlWriter& html, std::string_view id, std::string_view caption,
        const std::vector<std::string_view>& columns, const std::vector<bool>& numbers)
      : html_(html), numbers_(numbers) {
    html_.open("table", {{"id", id}});
    html_.element("caption", caption);
    html_.open("thead");
    html_.open("tr");
    for (std::size_t c = 0; c < columns.size(); ++c) {
      html_.element("th", columns[c],
                    {{"scope", "col"}, {"class", numbers_[c] ? "number" : "text"}});
    }
    // Closes the header row, then thead, so that tbody becomes a child of the table.
    html_.close();
    html_.close();
    html_.open("tbody");
  }
  ~Table() {
    // Closes tbody, then the table.
    html_.close();
    html_.close();
  }
  // A copy would close the same two elements a second time and end whatever encloses the table.
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Expects no more cells than there are columns, since numbers_ is indexed by cell. The first
  // cell is the row's header, so a screen reader can name the row; its entry in numbers_ affects
  // only the column heading.
  void row(const std::vector<std::string>& cells) {
    html_.open("tr");
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c == 0) {
        html_.element("th", cells[c], {{"scope", "row"}});
        continue;
      }
      html_.element("td", cells[c], {{"class", numbers_[c] ? "number" : "text"}});
    }
    html_.close();
  }

 private:
  HtmlWriter& html_;
  std::vector<bool> numbers_;
};

std::string rightText(const QuestionResult& answered) {
  // Tested first because rightAtFirst is empty in two cases, never answered and no key line, and
  // only the number of choices tells them apart.
  if (answered.choices == 0) return "";
  if (!answered.rightAtFirst) return "no key";
  return *answered.rightAtFirst ? "right" : "not right";
}

void learnersTable(HtmlWriter& html, const Gradebook& book) {
  const GradebookCourse& course = book.course;
  Table table(html, "learners", "Learners",
              {"Learner", "Logs", "Runs", "Mixed runs", "Answered", "Right at first choice",
               "Texts opened", "Lessons opened", "Time in the course"},
              {false, true, true, true, true, true, true, true, true});
  for (const LearnerResult& learner : book.learners) {
    table.row({printableText(learner.learner), std::to_string(learner.logs),
               std::to_string(learner.runs), std::to_string(learner.mixedRuns),
               std::to_string(learner.questionsAnswered) + " of " +
                   std::to_string(course.questions.size()),
               std::to_string(learner.rightAtFirst),
               std::to_string(learner.textsOpened) + " of " + std::to_string(course.texts),
               std::to_string(learner.lessonsOpened) + " of " + std::to_string(course.lessons),
               durationText(learner.secondsInCourse)});
  }
}

// One row for each pair of learner and question, so 20 learners and 30 questions make 600 rows.
// Unanswered questions keep their row, with 0 choices.
void answersTable(HtmlWriter& html, const Gradebook& book) {
  Table table(html, "answers", "Each learner's first choice on each question",
              {"Learner", "Question", "First choice", "Right", "Choices", "When"},
              {false, false, false, false, true, false});
  for (const LearnerResult& learner : book.learners) {
    for (std::size_t q = 0; q < book.course.questions.size(); ++q) {
      const QuestionResult& answered = learner.questions[q];
      std::string when;
      // A first choice without a stamp leaves the cell empty instead of holding the lone space
      // between date and time.
      if (!answered.firstTime.date.empty()) {
        when =
            printableText(answered.firstTime.date) + " " + printableText(answered.firstTime.time);
      }
      table.row({printableText(learner.learner), questionName(book, q),
                 answered.choices == 0 ? "not answered" : printableText(answered.firstChoice),
                 rightText(answered), std::to_string(answered.choices), when});
    }
  }
}

void questionsTable(HtmlWriter& html, const Gradebook& book) {
  Table table(html, "questions", "The class's results per question",
              {"Question", "Key", "Answered", "Right at first choice", "Share"},
              {false, false, true, true, true});
  for (std::size_t q = 0; q < book.questions.size(); ++q) {
    const QuestionSummary& summary = book.questions[q];
    const std::string& key = book.course.rightLetters[q];
    // A question without a key shows "no key" and an empty share, but its count of answers still
    // stands.
    table.row({questionName(book, q), key.empty() ? "no key" : printableText(key),
               std::to_string(summary.answered), std::to_string(summary.rightAtFirst),
               shareText(summary.share)});
  }
}

void filesTable(HtmlWriter& html, const Gradebook& book) {
  const GradebookCourse& course = book.course;
  {
    // The inner block ends this Table before the heading below is written; without it the heading
    // and the list would end up inside the table's body.
    Table table(html, "files", "Learners who opened each file", {"File", "Kind", "Learners"},
                {false, false, true});
    for (std::size_t f = 0; f < course.files.size(); ++f) {
      table.row({printableText(course.files[f].name),
                 std::string(courseFileKindName(course.files[f].kind)),
                 std::to_string(book.learnersOpened[f])});
    }
  }
  html.element("h3", "Opened by nobody", {{"id", "nobody"}});
  // Says so in words and stops here, so that no empty list is written.
  if (book.openedByNobody.empty()) {
    html.element("p", "Every file was opened by at least one learner.");
    return;
  }
  html.open("ul", {{"class", "nobody"}});
  for (std::size_t f : book.openedByNobody) html.element("li", printableText(course.files[f].name));
  html.close();
}

}  // namespace

void writeGradebookHtml(const Gradebook& book, std::ostream& out) {
  const GradebookCourse& course = book.course;
  std::string style(htmlBaseStyle());
  // The style must be complete before the HtmlWriter is made, as it is handed over with the title.
  // Later rules win over earlier ones of equal weight, so the order is base, chart, page.
  style += barChartStyle();
  style += "figure{margin:1em 0}figcaption{font-size:.9em}\n";
  HtmlWriter html("Gradebook of " + printableText(course.subject), style);
  html.open("main");
  html.element("h1", "Gradebook of " + printableText(course.subject));
  html.element("p", std::to_string(book.learners.size()) + " learners; the course has " +
                        std::to_string(course.questions.size()) + " questions, " +
                        std::to_string(course.texts) + " texts and " +
                        std::to_string(course.lessons) + " lessons; answer key " +
                        (course.hasKey ? printableText(course.keyFile) : std::string("none")) +
                        ".");
  // The section takes its accessible name from the heading whose id is "class"; the two must
  // change together, and an id may occur only once in the page.
  html.open("section", {{"aria-labelledby", "class"}});
  html.element("h2", "The class", {{"id", "class"}});
  html.open("figure", {{"id", "progress"}});
  // The chart is already SVG, so it goes in as markup, not as the text of an element.
  html.markup(barChartSvg("Each learner's progress through the course", progressGroups(book)));
  html.element("figcaption",
               "For each learner: the texts and the lessons opened of the course's, "
               "and the questions right at the first choice of all its questions.");
  html.close();
  html.open("figure", {{"id", "shares"}});
  html.markup(barChartSvg("Each question: right at the first choice", questionGroups(book)));
  html.element("figcaption",
               "For each question: the learners right at their first choice of "
               "those who answered it.");
  // Ends the second figure; the close after it ends the section.
  html.close();
  html.close();
  html.open("section", {{"aria-labelledby", "tables"}});
  html.element("h2", "The tables", {{"id", "tables"}});
  // Each of these calls has closed its own table on return, so the tables stand side by side in
  // the section.
  learnersTable(html, book);
  questionsTable(html, book);
  answersTable(html, book);
  filesTable(html, book);
  html.close();
  out << html.finish();
  out.flush();
}

}  // namespace coursh
