// The report as one HTML page: the class first (a chart of each learner's runs, files opened and
// answers given), then each log with its runs as tables and its notes as they were typed. The
// tables are written to a temporary file as the logs are read and copied in after the chart.
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "course/answer_key_reader.h"
#include "report/bar_chart.h"
#include "report/report_names.h"
#include "report/report_writer.h"
#include "services/base/html_writer.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Turns the callbacks of a log reading into a page whose chart stands before the tables, although
// its figures are complete only after the last log. beginLog stores the owner and opens a section,
// the run and note callbacks add tables and text to body_ while counting for that owner, and
// endLog closes the section. After each finished piece spill moves the text out of body_, so
// memory need not hold the whole report. endReport builds the head and the chart from tallies_,
// copies the stored pieces in behind them and finishes the page. beginLog must therefore come
// before a log's runs and notes, and endReport last.
constexpr std::size_t kCopySize = std::size_t{1} << 16;

std::string stampText(const LogStamp& stamp) {
  return printableText(stamp.date) + " " + printableText(stamp.time);
}

// Only a count of exactly 1 takes the singular, so 0 gives "0 runs", 1 gives "1 run" and 2 gives
// "2 runs".
std::string plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string_view eventWords(EntryEvent event) {
  switch (event) {
    case EntryEvent::Open:
      return "opened";
    case EntryEvent::Return:
      return "returned";
    case EntryEvent::QuestionEnd:
      return "question left";
    case EntryEvent::Quit:
      return "quit";
  }
  // Reached only by a value outside the four cases; a new event needs its words above, or its row
  // shows the kind of action alone.
  return "";
}

std::string_view visitWords(VisitKind kind) {
  switch (kind) {
    case VisitKind::Shellout:
      return "to the command interpreter";
    case VisitKind::ShelloutReturn:
      return "back from the command interpreter";
    case VisitKind::External:
      return "to the external program";
    case VisitKind::ExternalReturn:
      return "back from the external program";
  }
  return "";
}

// The screens of notes as a reader names them, in the order of NoteScreen.
constexpr std::array<std::string_view, 6> kScreenWords = {
    "menu", "text", "jump words", "question", "quit screen", "command interpreter screen"};

// What one learner did in all their logs, for the chart.
struct Tally {
  std::size_t runs = 0;
  std::size_t opened = 0;  // files, each counted once however often it was opened
  // Keys from courseKeyOf, kept only to tell a first opening from a later one; the chart reads
  // `opened`.
  std::unordered_set<std::string> files;
  std::size_t answers = 0;
  std::size_t notes = 0;
};

class HtmlReport : public ReportWriter {
 public:
  // tmpfile gives null when no temporary file can be made. The report still works then: spill
  // keeps the pieces in held_, and the destructor and copyTables test for null.
  explicit HtmlReport(std::ostream& out) : out_(out), tables_(std::tmpfile()) {}
  ~HtmlReport() override {
    if (tables_ != nullptr) std::fclose(tables_);
  }
  // The report owns the open file, so a copy would close the same FILE a second time.
  HtmlReport(const HtmlReport&) = delete;
  HtmlReport& operator=(const HtmlReport&) = delete;

  void beginLog(const LogSource& source) override {
    owner_ = source.owner;
    // Called for its side effect: the lookup creates the owner's tally, so a learner whose log
    // holds no runs still counts in the heading and has a place in the chart.
    tally(owner_);
    ++logs_;
    const std::string_view kind = source.kind == LogKind::Notes ? "Notes log " : "Activity log ";
    body_.open("section", {{"class", "log"}});
    body_.element("h3", std::string(kind) + printableName(source.path, true) + ", owner " +
                            printableName(source.owner, true));
  }

  void activityRun(const LoggedRun& run) override {
    // The reference stays valid while rows are added, since a std::map does not move its elements.
    Tally& counts = tally(owner_);
    // Run 0 gathers the records that stand before the first start line. Its rows are shown and its
    // openings and answers counted, but it is not a run of its own.
    if (run.number > 0) ++counts.runs;
    std::string caption = run.number == 0
                              ? std::string("Before the first start line")
                              : "Run " + std::to_string(run.number) + ", line " +
                                    std::to_string(run.line) + ": started " + stampText(run.start);
    if (run.number > 0) {
      caption += run.hasStartAction ? "; start action " + actionWords(run.startAction)
                                    : "; start action not in the log";
    }
    // The order of the tests matters: the end's fields are looked at only once `ended` is known to
    // be true, and a cut-off run is named as such before its stamp could pass for a normal end. An
    // end without a date is the one put down to quitting.
    caption += !run.ended   ? "; the end is not in the log"
               : run.cutOff ? "; " + std::string(kCutOffText) + ", last entry " + stampText(run.end)
               : run.end.date.empty() ? "; ended by quitting"
                                      : "; ended " + stampText(run.end);
    body_.open("table", {{"class", "run"}});
    body_.element("caption", caption);
    header({"Line", "When", "What", "File", "Extra"});
    body_.open("tbody");
    for (const LoggedRecord& record : run.records) {
      // The record's type picks the overload of row at compile time, so a new kind of record does
      // not compile until it has a row of its own.
      std::visit([&](const auto& one) { row(one, counts); }, record);
    }
    // One row of five cells, as many as the header has, keeps an empty run from looking like a
    // table that was lost.
    if (run.records.empty()) cells({"", "", "nothing recorded", "", ""});
    body_.close();
    body_.close();
    spill();
  }

  void endLog(const LogTotals& totals) override {
    // The parts build one sentence, such as "3 runs, 2 notes, 1 unreadable line."; notes are left
    // out at 0, while unreadable lines are given even then.
    std::string line = plural(totals.runs, "run", "runs");
    if (totals.notes > 0) line += ", " + plural(totals.notes, "note", "notes");
    line += ", " + plural(static_cast<std::size_t>(totals.unreadable), "unreadable line",
                          "unreadable lines");
    body_.element("p", line + ".");
    // Closes the section that beginLog opened; the tables and notes between have closed their own
    // elements.
    body_.close();
    spill();
  }

  // Writes only a heading and opens no element that stays open, so notesRunEnds has nothing to
  // close. The heading leaves body_ with the next spill, after the first note or at the run's end.
  void notesRunBegins(const NotesRun& run) override {
    std::string heading = run.number == 0 ? std::string("Before the first banner")
                                          : "Run " + std::to_string(run.number) + ", line " +
                                                std::to_string(run.line);
    if (run.hasStart) heading += ": started " + stampText(run.start);
    if (run.number > 0) heading += ", subject file " + printableText(run.subjectFile);
    body_.element("h4", heading);
  }

  void note(const LoggedNote& note) override {
    ++tally(owner_).notes;
    std::string heading = "Note, line " + std::to_string(note.line) + ": " +
                          std::string(kScreenWords.at(static_cast<std::size_t>(note.screen)));
    if (!note.file.empty()) heading += " " + printableText(note.file);
    if (note.hasStamp) heading += ", " + stampText(note.stamp);
    if (!note.complete) heading += ", cut short";
    body_.open("section", {{"class", "note"}});
    body_.element("h5", heading);
    if (!note.page.empty()) {
      std::string page;
      for (const std::string& line : note.page) page += printableText(line) + "\n";
      body_.element("pre", page, {{"aria-label", "The page on the screen"}});
    }
    // Bounds the loop over the comments below and decides between "Typed: nothing." and a block of
    // text.
    const std::size_t typed = typedLineCount(note);
    std::string lines;
    for (std::size_t i = 0; i < typed; ++i) lines += printableText(note.comments[i]) + "\n";
    body_.element("p", typed == 0 ? "Typed: nothing." : "Typed:");
    if (typed > 0) body_.element("pre", lines, {{"class", "typed"}});
    body_.close();
    spill();
  }

  // Gives the line no place among the notes; endLog states the log's number of unreadable lines.
  void unreadableNotesLine(LineNumber /*line*/) override {}

  void notesRunEnds(const NotesRun& run) override {
    if (run.notes == 0) body_.element("p", "Notes: none.");
    spill();
  }

  void endReport() override {
    std::string style(htmlBaseStyle());
    style += barChartStyle();
    style +=
        "pre{white-space:pre-wrap;font-family:'DejaVu Sans Mono',monospace}\n"
        "table.run{width:100%}\n";
    // A second writer, apart from body_, makes the page's head and chart; body_ holds only the
    // fragments that go inside it.
    HtmlWriter page("Activity report", style);
    page.open("main");
    page.element("h1", "Activity report");
    page.element("p", plural(tallies_.size(), "learner", "learners") + ", " +
                          plural(logs_, "log", "logs") + ".");
    page.open("section", {{"aria-labelledby", "class"}});
    page.element("h2", "The class", {{"id", "class"}});
    page.open("figure", {{"id", "activity"}});
    page.markup(barChartSvg("Each learner's activity", chartGroups()));
    page.element("figcaption",
                 "For each learner: runs, files opened and answers given, each "
                 "of the most that any learner of the class has.");
    page.close();
    page.close();
    page.open("section", {{"aria-labelledby", "logs"}});
    page.element("h2", "The logs", {{"id", "logs"}});
    // The section of logs and `main` are still open here, so the copied tables land inside them.
    // finish() must come after copyTables, or the tables would follow the end of the page.
    out_ << page.take();
    copyTables();
    out_ << page.finish();
    out_.flush();
  }

 private:
  // Creates the tally at zero on first use. Two logs of one owner share it, so their figures add
  // up in the chart.
  Tally& tally(const std::string& owner) { return tallies_[owner]; }

  static std::string actionWords(const Action& action) {
    std::string words = printableText(action.kind) + " " + printableText(action.file);
    if (!action.extra.empty()) words += " " + printableText(action.extra);
    return words;
  }

  void header(const std::vector<std::string_view>& columns) {
    body_.open("thead");
    body_.open("tr");
    for (std::string_view column : columns) body_.element("th", column, {{"scope", "col"}});
    body_.close();
    body_.close();
  }

  void cells(const std::vector<std::string>& values) {
    body_.open("tr");
    for (const std::string& value : values) body_.element("td", value);
    body_.close();
  }

  void row(const LoggedEntry& entry, Tally& counts) {
    // insert reports true only for a key not yet in the set. A file opened three times, even in
    // different runs or logs of the learner, raises `opened` by one.
    if (entry.event == EntryEvent::Open &&
        counts.files.insert(courseKeyOf(entry.action.file)).second) {
      ++counts.opened;
    }
    // A quit has no file or extra to show, so its last two cells stay empty and the action is not
    // read.
    if (entry.event == EntryEvent::Quit) {
      cells({std::to_string(entry.line), stampText(entry.stamp), "quit", "", ""});
      return;
    }
    cells({std::to_string(entry.line), stampText(entry.stamp),
           std::string(eventWords(entry.event)) + " " + printableText(entry.action.kind),
           printableText(entry.action.file), printableText(entry.action.extra)});
  }

  // Each answer record counts, a repeated one for the same question too. The second cell is empty
  // because no time is printed for an answer.
  void row(const LoggedAnswer& answer, Tally& counts) {
    ++counts.answers;
    cells({std::to_string(answer.line), "", "answer " + printableText(answer.letter),
           printableText(answer.questionFile), ""});
  }

  // Takes the tally only to share the signature that the visitor in activityRun calls.
  void row(const LoggedVisit& visit, Tally& /*counts*/) {
    cells({std::to_string(visit.line), stampText(visit.stamp), std::string(visitWords(visit.kind)),
           printableText(visit.command), ""});
  }

  void row(const UnreadableLines& lines, Tally& /*counts*/) {
    std::string range = std::to_string(lines.line);
    if (lines.last > lines.line) range += "-" + std::to_string(lines.last);
    cells({range, "", "fits no record", "", ""});
  }

  std::vector<ChartGroup> chartGroups() const {
    // Holds the highest figure of each measure, and these may come from different learners. With
    // learners of 2 runs and 9 answers and of 5 runs and 4 answers, both are drawn against 5 runs
    // and 9 answers.
    Tally most;
    for (const auto& [owner, counts] : tallies_) {
      most.runs = std::max(most.runs, counts.runs);
      most.opened = std::max(most.opened, counts.opened);
      most.answers = std::max(most.answers, counts.answers);
    }
    std::vector<ChartGroup> groups;
    for (const auto& [owner, counts] : tallies_) {
      groups.push_back({printableName(owner, true),
                        {{"runs", counts.runs, most.runs, plural(counts.runs, "run", "runs")},
                         {"opened", counts.opened, most.opened,
                          plural(counts.opened, "file opened", "files opened")},
                         {"answers", counts.answers, most.answers,
                          plural(counts.answers, "answer", "answers")}}});
    }
    return groups;
  }

  // What the tables hold so far goes to the temporary file (or straight into memory without one).
  void spill() {
    std::string part = body_.take();
    if (tables_ == nullptr || std::fwrite(part.data(), 1, part.size(), tables_) != part.size()) {
      held_ += part;
    }
  }

  void copyTables() {
    if (tables_ != nullptr) {
      // Goes back to the start of what spill wrote; C also requires a repositioning or a flush
      // between writing to a stream and reading from it.
      std::rewind(tables_);
      std::vector<char> buffer(kCopySize);
      // Only the bytes just read are passed on, since the last block is usually short: 150000
      // bytes come as 65536, 65536 and 18928, and the next read gives 0 and ends the loop.
      for (std::size_t got = 0; (got = std::fread(buffer.data(), 1, buffer.size(), tables_)) > 0;) {
        out_.write(buffer.data(), static_cast<std::streamsize>(got));
      }
    }
    // Text still in body_ is newer than what spill has put aside, so it goes last.
    out_ << held_ << body_.take();
  }

  std::ostream& out_;
  std::FILE* tables_;
  HtmlWriter body_;
  std::string held_;
  std::string owner_;
  std::size_t logs_ = 0;
  // Sorted by owner, which gives the chart the same order of learners however the logs were read.
  std::map<std::string, Tally> tallies_;
};

}  // namespace

// The report keeps a reference to `out`, so the stream must outlive it.
std::unique_ptr<ReportWriter> makeHtmlReport(std::ostream& out) {
  return std::make_unique<HtmlReport>(out);
}

}  // namespace coursh
