// The gradebook as one HTML page that needs nothing else, read from the top by a teacher of a
// class of any size: the class's figures and the histogram of scores, each question's facility,
// discrimination and letters, then the learners as one table (sortable with the page's little
// script, in name order without it), the notes beside the file they were taken on, the files,
// and last each learner's detail in a section of its own. Inline CSS and SVG; the page reads at
// 600 px wide and prints as it shows.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "report/bar_chart.h"
#include "report/gradebook_writer.h"
#include "services/base/html_writer.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Sorts a table.sortable by the column whose heading is clicked, by each cell's data-sort
// (numbers as numbers); the headings become buttons only when the script runs.
constexpr std::string_view kSortScript =
    "<script>document.querySelectorAll('table.sortable').forEach(function(t){"
    "var heads=t.tHead.rows[0].cells;Array.prototype.forEach.call(heads,function(th,c){"
    "var b=document.createElement('button');b.type='button';b.textContent=th.textContent;"
    "th.textContent='';th.appendChild(b);b.addEventListener('click',function(){"
    "var up=th.getAttribute('aria-sort')!=='ascending';"
    "Array.prototype.forEach.call(heads,function(o){o.removeAttribute('aria-sort');});"
    "th.setAttribute('aria-sort',up?'ascending':'descending');"
    "var body=t.tBodies[0],rows=Array.prototype.slice.call(body.rows);"
    "rows.sort(function(x,y){var a=x.cells[c].getAttribute('data-sort'),"
    "z=y.cells[c].getAttribute('data-sort'),n=parseFloat(a),m=parseFloat(z);"
    "var d=(!isNaN(n)&&!isNaN(m))?n-m:(a<z?-1:a>z?1:0);return up?d:-d;});"
    "rows.forEach(function(r){body.appendChild(r);});});});});</script>";

// Added after the base and chart styles, so at equal weight its rules win. The arrows hang on
// aria-sort, which the sort script sets on the heading clicked; the doubled backslash leaves CSS
// its own escape for the triangle.
constexpr std::string_view kPageStyle =
    "h1{overflow-wrap:anywhere;font-size:1.6em}\n"
    "figure{margin:1em 0}figcaption{font-size:.9em}\n"
    "dl.figures{display:grid;grid-template-columns:max-content auto;gap:.1em 1em}\n"
    "dl.figures dt{font-weight:bold}dl.figures dd{margin:0}\n"
    "ul.letters{list-style:none;margin:0;padding:0}ul.letters li.key{font-weight:bold}\n"
    ".flag{color:#a00000;font-weight:bold}\n"
    "th button{font:inherit;font-weight:bold;background:none;border:0;padding:0;"
    "cursor:pointer;text-align:inherit}\n"
    "th[aria-sort=ascending] button::after{content:' \\25B2'}"
    "th[aria-sort=descending] button::after{content:' \\25BC'}\n"
    "td,th{overflow-wrap:anywhere}\n"
    "section.learner{border-top:1px solid #999;margin-top:1em}\n"
    "@media (max-width:40em){body{padding:0 .3em}th,td{padding:.2em .3em;font-size:.9em}}\n"
    "@media print{th button{pointer-events:none}table{break-inside:auto}"
    "section.learner{break-inside:avoid}}\n";

// `q` is a place among the questions, not among the files: with questions at places 2 and 5, q = 1
// names files[5].
std::string questionName(const Gradebook& book, std::size_t q) {
  return printableText(book.course.files[book.course.questions[q]].name);
}

// Returns early without a date, so that a cell for a missing stamp is empty rather than a lone
// space.
std::string stampText(const LogStamp& stamp) {
  if (stamp.date.empty()) return "";
  return printableText(stamp.date) + " " + printableText(stamp.time);
}

// The stamp as it sorts: ISO time, empty without one.
std::string stampOrder(const LogStamp& stamp) { return isoTime(stamp).value_or(""); }

std::string ofTotal(std::size_t part, std::size_t total) {
  return std::to_string(part) + " of " + std::to_string(total);
}

// Built from the learner's place in book.learners, counted from 1, so index 0 gives "learner-1".
// The table's link and the detail section must both pass the same index, or the link leads
// nowhere.
std::string learnerId(std::size_t index) { return "learner-" + std::to_string(index + 1); }

// The order of the tests matters: rightAtFirst is empty both for a question never answered and for
// one without a key line, so the count of choices has to be asked first.
std::string rightText(const QuestionResult& answered) {
  if (answered.choices == 0) return "not answered";
  if (!answered.rightAtFirst) return "no key";
  return *answered.rightAtFirst ? "right" : "not right";
}

// The id serves twice: the navigation links to it, and the section around it names it in
// aria-labelledby. It must be unique in the page and match both.
void heading(HtmlWriter& html, std::string_view tag, std::string_view id, std::string_view text) {
  html.element(tag, text, {{"id", id}});
}

// Leaves the table open for the caller's body. Here as elsewhere, close() ends the innermost open
// element, so these two end the row and then the head, and each open() needs its own close().
void tableHead(HtmlWriter& html, const std::vector<std::string_view>& columns) {
  html.open("thead");
  html.open("tr");
  for (std::string_view column : columns) html.element("th", column, {{"scope", "col"}});
  html.close();
  html.close();
}

void figures(HtmlWriter& html, const Gradebook& book) {
  const ScoreSummary& scores = book.scores;
  html.open("dl", {{"class", "figures"}});
  // "Not started" can't fall below zero, since learnersStarted counts some of the same learners.
  // The mean, median and spread go through shareText for its two decimals, so 2.5 shows as "2.50";
  // they aren't shares.
  const std::pair<std::string, std::string> rows[] = {
      {"Learners", std::to_string(book.learners.size())},
      {"Started", std::to_string(book.learnersStarted)},
      {"Not started", std::to_string(book.learners.size() - book.learnersStarted)},
      {"Score out of", std::to_string(scores.outOf) + " (questions with a key line)"},
      {"Mean score", shareText(scores.mean)},
      {"Median score", shareText(scores.median)},
      {"Spread (standard deviation)", shareText(scores.spread)},
  };
  for (const auto& [term, value] : rows) {
    html.element("dt", term);
    html.element("dd", value, {{"data-figure", term}});
  }
  html.close();
}

std::vector<ChartGroup> histogramGroups(const Gradebook& book) {
  const ScoreSummary& scores = book.scores;
  std::vector<ChartGroup> groups;
  // A score nobody has still gets its group, which keeps the gaps in the scores visible. A
  // histogram of 1, 0, 3 gives "1 learner" at score 0, "0 learners" at score 1 and "3 learners" at
  // score 2.
  for (std::size_t s = 0; s < scores.histogram.size(); ++s) {
    const std::size_t count = scores.histogram[s];
    groups.push_back({"score " + std::to_string(s),
                      {{"learners", count, scores.learners,
                        std::to_string(count) + (count == 1 ? " learner" : " learners")}}});
  }
  return groups;
}

std::vector<ChartGroup> facilityGroups(const Gradebook& book) {
  std::vector<ChartGroup> groups;
  for (std::size_t q = 0; q < book.questions.size(); ++q) {
    const QuestionSummary& summary = book.questions[q];
    // Without a key line nobody can be right, so "0 of 4 right first" would mislead; the words
    // give only how many answered.
    std::string words = book.course.rightLetters[q].empty()
                            ? std::to_string(summary.answered) + " answered, no key"
                            : ofTotal(summary.rightAtFirst, summary.answered) + " right first";
    // The share is there only with a key line and at least one answer. Three right of four reads
    // "3 of 4 right first (0.75)", while a keyed question nobody answered stays at "0 of 0 right
    // first".
    if (summary.share) words += " (" + shareText(summary.share) + ")";
    groups.push_back(
        {questionName(book, q), {{"share", summary.rightAtFirst, summary.answered, words}}});
  }
  return groups;
}

// Writes the list inside a cell the caller has open. A right letter is marked in words as well as
// by its class, so the mark doesn't depend on the style.
void letters(HtmlWriter& html, const QuestionSummary& summary) {
  html.open("ul", {{"class", "letters"}});
  for (const LetterCount& letter : summary.letters) {
    std::string words = std::string(1, letter.letter) + (letter.right ? " (key)" : "") + ": " +
                        std::to_string(letter.count);
    // The key's letters are listed even when nobody answered, so the division needs this guard.
    // One learner of four on a right A reads "A (key): 1 (0.25)"; with no answers it reads "A
    // (key): 0".
    if (summary.answered > 0) {
      words +=
          " (" +
          shareText(static_cast<double>(letter.count) / static_cast<double>(summary.answered)) +
          ")";
    }
    const std::string name(1, letter.letter);
    html.element("li", words,
                 {{"class", letter.right ? "key" : "other"},
                  {"data-letter", name},
                  {"data-count", std::to_string(letter.count)}});
  }
  html.close();
}

// Relies on book.questions, course.questions and course.rightLetters running side by side: place q
// is the same question in all three.
void questionsTable(HtmlWriter& html, const Gradebook& book) {
  html.open("div", {{"class", "scroll"}});
  html.open("table", {{"id", "questions"}});
  html.element("caption",
               "Each question: facility (right at the first choice), discrimination "
               "and the letters chosen first");
  tableHead(html, {"Question", "Key", "Answered", "Right first", "Facility", "Discrimination",
                   "First choices"});
  html.open("tbody");
  for (std::size_t q = 0; q < book.questions.size(); ++q) {
    const QuestionSummary& summary = book.questions[q];
    const std::string& key = book.course.rightLetters[q];
    // The attribute carries the name as the course has it, for finding the row, while the heading
    // cell shows its printable form.
    html.open("tr", {{"data-question", book.course.files[book.course.questions[q]].name}});
    html.element("th", questionName(book, q), {{"scope", "row"}});
    html.element("td", key.empty() ? "no key" : printableText(key));
    html.element("td", std::to_string(summary.answered), {{"class", "number"}});
    html.element("td", std::to_string(summary.rightAtFirst), {{"class", "number"}});
    html.element("td", shareText(summary.share), {{"class", "number"}});
    html.open("td", {{"class", "number"}});
    html.text(shareText(summary.discrimination));
    // reversed() is false when there is no discrimination, so an empty figure is never flagged.
    // The flag stands in the same cell as the number, which keeps the row at seven cells under
    // seven headings.
    if (summary.reversed()) html.element("p", std::string(kReversedText), {{"class", "flag"}});
    html.close();
    html.open("td");
    letters(html, summary);
    html.close();
    html.close();
  }
  // Ends the body, the table and the scrolling box, so that the explanation below stands outside
  // the part that scrolls.
  html.close();
  html.close();
  html.close();
  html.element("p",
               "Discrimination: the share right at the first choice among the strongest 27% of "
               "the learners who started (by score) less the share among the weakest 27%; a "
               "learner who did not answer counts as not right, and learners tied on the score at "
               "a group's edge share its last places equally. Below 0 the stronger learners did "
               "worse, and the question is flagged.");
}

// Every row must have one cell per heading, eight in all, each with a data-sort: the script picks
// a row's cell by the place of the heading clicked and reads that attribute. A new column has to
// be added to the headings, to the started rows and to the rows of those who haven't started.
void learnersTable(HtmlWriter& html, const Gradebook& book) {
  const GradebookCourse& course = book.course;
  html.open("div", {{"class", "scroll"}});
  html.open("table", {{"id", "learners"}, {"class", "sortable"}});
  html.element("caption", "Learners (each name leads to the learner's detail)");
  tableHead(html,
            {"Learner", "Score", "Answered", "Texts", "Lessons", "Time", "Last seen", "Cut off"});
  html.open("tbody");
  for (std::size_t i = 0; i < book.learners.size(); ++i) {
    const LearnerResult& learner = book.learners[i];
    const std::string name = printableName(learner.learner, true);
    html.open("tr", {{"data-learner", learner.learner}});
    html.open("th", {{"scope", "row"}, {"data-sort", name}});
    html.element("a", name, {{"href", "#" + learnerId(i)}});
    html.close();
    if (!learner.started()) {
      // An order of -1 puts those who haven't started below a learner who started and scored 0.
      html.element("td", std::string(kNotStartedText), {{"data-sort", "-1"}});
      // Fills Answered, Texts, Lessons and Time; with the name, the words before and the two cells
      // after, the row comes to eight.
      for (int c = 0; c < 4; ++c) html.element("td", "", {{"data-sort", "-1"}});
      html.element("td", "", {{"data-sort", ""}});
      html.element("td", "", {{"data-sort", "-1"}});
      html.close();
      continue;
    }
    // The order is the bare number behind the text. Sorted as text, a time of "10:00:00" would
    // come before "9:00:00"; as seconds, 36000 comes after 32400.
    const auto cell = [&](const std::string& text, std::size_t order) {
      html.element("td", text, {{"class", "number"}, {"data-sort", std::to_string(order)}});
    };
    cell(ofTotal(learner.rightAtFirst, book.scores.outOf), learner.rightAtFirst);
    cell(ofTotal(learner.questionsAnswered, course.questions.size()), learner.questionsAnswered);
    cell(ofTotal(learner.textsOpened, course.texts), learner.textsOpened);
    cell(ofTotal(learner.lessonsOpened, course.lessons), learner.lessonsOpened);
    // The cast to an unsigned type keeps the value because each run adds zero or more seconds, so
    // the sum isn't negative.
    cell(durationText(learner.secondsInCourse), static_cast<std::size_t>(learner.secondsInCourse));
    html.element("td", stampText(learner.lastSeen), {{"data-sort", stampOrder(learner.lastSeen)}});
    // No cut-off run shows as a blank cell but still sorts as 0, above the -1 of those who haven't
    // started.
    cell(learner.runsCutOff == 0 ? "" : std::to_string(learner.runsCutOff), learner.runsCutOff);
    html.close();
  }
  html.close();
  html.close();
  html.close();
  // Has to follow the table: the script runs as soon as the browser reaches it and finds only the
  // tables already read.
  html.markup(kSortScript);
}

// Makes one heading and one list per file in a single pass, which works only because the notes
// come sorted by file; unsorted, a file's heading would repeat.
void notesSection(HtmlWriter& html, const Gradebook& book) {
  const GradebookCourse& course = book.course;
  heading(html, "h2", "notes", "Notes on the questions and texts");
  if (book.notes.empty()) {
    html.element("p", "No learner took a note on a question's answer or a text.");
    // Leaves before the loop, since with no notes no list is opened and the close at the end would
    // end the caller's section instead.
    return;
  }
  // One past the last file, a place no note has, so it means that no list is open yet. For notes
  // on files 2, 2 and 5 the first opens a list, the second joins it, and the third closes it and
  // opens another.
  std::size_t file = course.files.size();
  for (const GradebookNote& note : book.notes) {
    if (note.file != file) {
      if (file != course.files.size()) html.close();
      file = note.file;
      html.element("h3", printableText(course.files[file].name) + " (" +
                             std::string(courseFileKindName(course.files[file].kind)) + ")");
      html.open("ul", {{"class", "notes"}, {"data-file", course.files[file].name}});
    }
    html.open("li", {{"data-learner", note.learner}});
    html.element("strong", printableName(note.learner, true) + ", " + stampText(note.stamp) + ":");
    for (const std::string& comment : note.comments) {
      // Keeps the last word of one typed line from running into the first of the next, as each
      // line has a span of its own.
      html.text(" ");
      html.element("span", printableText(comment), {{"class", "typed"}});
    }
    html.close();
  }
  // Ends the list of the last file, which the loop leaves open.
  html.close();
}

// The table lists each file in the course's order with its count, zero included; the list below
// repeats those at zero, so that they can be found without reading the whole table.
void filesSection(HtmlWriter& html, const Gradebook& book) {
  const GradebookCourse& course = book.course;
  heading(html, "h2", "files", "Files");
  html.open("table", {{"id", "opened"}});
  html.element("caption", "Learners who opened each file");
  tableHead(html, {"File", "Kind", "Learners"});
  html.open("tbody");
  for (std::size_t f = 0; f < course.files.size(); ++f) {
    html.open("tr");
    html.element("th", printableText(course.files[f].name), {{"scope", "row"}});
    html.element("td", std::string(courseFileKindName(course.files[f].kind)));
    html.element("td", std::to_string(book.learnersOpened[f]), {{"class", "number"}});
    html.close();
  }
  html.close();
  html.close();
  html.element("h3", "Opened by nobody", {{"id", "nobody"}});
  if (book.openedByNobody.empty()) {
    html.element("p", "Every file was opened by at least one learner.");
    // Goes before the list is opened, so that no empty list is left in the page.
    return;
  }
  html.open("ul", {{"class", "nobody"}});
  for (std::size_t f : book.openedByNobody) html.element("li", printableText(course.files[f].name));
  html.close();
}

// Writes one section for the learner at `index`, the target of that learner's link in the table.
// The labels follow from the same id: "learner-3" is headed by "learner-3-name".
void learnerDetail(HtmlWriter& html, const Gradebook& book, std::size_t index) {
  const LearnerResult& learner = book.learners[index];
  const std::string id = learnerId(index);
  html.open("section", {{"class", "learner"}, {"id", id}, {"aria-labelledby", id + "-name"}});
  heading(html, "h3", id + "-name", printableName(learner.learner, true));
  if (!learner.started()) {
    html.element("p", "Not started: no run of this learner is in the logs.");
    // The early way out must end the section itself, or the next learner's section would land
    // inside this one.
    html.close();
    return;
  }
  std::string summary = "Score " + ofTotal(learner.rightAtFirst, book.scores.outOf) + "; " +
                        std::to_string(learner.runs) + (learner.runs == 1 ? " run" : " runs") +
                        " in " + std::to_string(learner.logs) +
                        (learner.logs == 1 ? " log" : " logs") + "; last seen " +
                        stampText(learner.lastSeen) + ".";
  // The sentences on cut-off and mixed runs are added only when there is something to tell. One
  // run can be in both counts, so the two don't add up to a number of runs.
  if (learner.runsCutOff > 0) {
    summary += " " + std::to_string(learner.runsCutOff) +
               (learner.runsCutOff == 1 ? " run" : " runs") +
               " ended without quitting (cut off, or no end in the log).";
  }
  if (learner.mixedRuns > 0) {
    summary += " " + std::to_string(learner.mixedRuns) +
               (learner.mixedRuns == 1 ? " run" : " runs") + " mixed with another's in one log.";
  }
  html.element("p", summary);
  html.open("table", {{"class", "answers"}});
  html.element("caption", "First choice on each question");
  tableHead(html, {"Question", "First choice", "Right", "Choices", "When"});
  html.open("tbody");
  // Every question of the course gets a row, answered or not. One never answered shows an empty
  // choice, "not answered", 0 choices and an empty time, so the tables of two learners can be
  // compared row by row.
  for (std::size_t q = 0; q < book.course.questions.size(); ++q) {
    const QuestionResult& answered = learner.questions[q];
    html.open("tr");
    html.element("th", questionName(book, q), {{"scope", "row"}});
    html.element("td", printableText(answered.firstChoice));
    html.element("td", rightText(answered));
    html.element("td", std::to_string(answered.choices), {{"class", "number"}});
    html.element("td", stampText(answered.firstTime));
    html.close();
  }
  // Ends the body, the table and then the section opened at the top.
  html.close();
  html.close();
  html.close();
}

}  // namespace

// Builds the whole page in the HtmlWriter and sends it to `out` in one piece at the end. The
// sections follow the order of the navigation, and each open() is matched within its own section.
void writeGradebookHtml(const Gradebook& book, std::ostream& out) {
  const GradebookCourse& course = book.course;
  // The order is the cascade's: the shared base first, then the chart's rules, then this page's,
  // which can override both.
  std::string style(htmlBaseStyle());
  style += barChartStyle();
  style += kPageStyle;
  const std::string title = "Gradebook of " + printableText(course.subject);
  HtmlWriter html(title, style);
  html.element("a", "Skip to the class", {{"class", "skip"}, {"href", "#class"}});
  html.open("nav", {{"aria-label", "Parts of the page"}});
  html.open("ul");
  // Each target must be the id of one of the h2 headings below; renaming one means changing it
  // here, in its heading and in the section's aria-labelledby. The tables use other ids
  // ("questions", "learners", "opened"), so no link lands on a table by mistake.
  const std::pair<std::string_view, std::string_view> parts[] = {
      {"#class", "The class"}, {"#items", "Questions"}, {"#roster", "Learners"},
      {"#notes", "Notes"},     {"#files", "Files"},     {"#details", "Each learner"}};
  for (const auto& [target, words] : parts) {
    html.open("li");
    html.element("a", words, {{"href", target}});
    html.close();
  }
  html.close();
  html.close();
  html.open("main");
  html.element("h1", title);
  html.element("p", std::to_string(book.learners.size()) + " learners; the course has " +
                        std::to_string(course.questions.size()) + " questions, " +
                        std::to_string(course.texts) + " texts and " +
                        std::to_string(course.lessons) + " lessons; answer key " +
                        (course.hasKey ? printableText(course.keyFile) : std::string("none")) +
                        ".");
  html.open("section", {{"aria-labelledby", "class"}});
  heading(html, "h2", "class", "The class");
  figures(html, book);
  html.open("figure", {{"id", "histogram"}});
  // The chart comes back as finished SVG and goes in as markup; passed as text, its tags would
  // show on the page.
  html.markup(barChartSvg("Learners by score", histogramGroups(book), "scores"));
  html.element("figcaption",
               "How many of the learners who started have each score: the "
               "questions right at the first choice.");
  html.close();
  html.close();
  html.open("section", {{"aria-labelledby", "items"}});
  heading(html, "h2", "items", "Questions");
  html.open("figure", {{"id", "shares"}});
  html.markup(
      barChartSvg("Each question: right at the first choice", facilityGroups(book), "facility"));
  html.element("figcaption",
               "For each question: the learners right at their first choice of "
               "those who answered it.");
  html.close();
  questionsTable(html, book);
  html.close();
  html.open("section", {{"aria-labelledby", "roster"}});
  heading(html, "h2", "roster", "Learners");
  learnersTable(html, book);
  html.close();
  html.open("section", {{"aria-labelledby", "notes"}});
  // Writes its own heading, as filesSection does, so only the section around it is opened here;
  // the other sections have their headings written in this method.
  notesSection(html, book);
  html.close();
  html.open("section", {{"aria-labelledby", "files"}});
  filesSection(html, book);
  html.close();
  html.open("section", {{"aria-labelledby", "details"}});
  heading(html, "h2", "details", "Each learner");
  // Runs over the same places as the learners table, which is what makes the ids here match the
  // links there.
  for (std::size_t i = 0; i < book.learners.size(); ++i) learnerDetail(html, book, i);
  html.close();
  // Nothing has reached `out` before this line. The flush pushes the page on at once instead of
  // leaving part of it in the stream's buffer, so a failed write can show in the stream's state
  // when this returns.
  out << html.finish();
  out.flush();
}

}  // namespace coursh
