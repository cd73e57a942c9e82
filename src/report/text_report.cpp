// The report as text to read: each log under a heading that names it and its owner, each run
// under its start with what it opened, answered and visited, each note with what the learner
// typed. Dates and times stand as the log writes them.
#include <array>
#include <ostream>
#include <string>
#include <variant>

#include "report/interleaving.h"
#include "report/report_names.h"
#include "report/report_writer.h"
#include "report/text_layout.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Prints each log as nested blocks as soon as its runs and notes are handed over. beginLog opens a
// block that endLog closes; activityRun opens and closes its own inside it, while a notes run
// stays open from notesRunBegins to notesRunEnds so that its notes nest within. All of them share
// one TextLayout, so a missing or extra closing call would shift the indentation of what follows.
// Text taken from the log is made printable here, before it reaches the layout.
constexpr std::size_t kKindColumn = 10;
constexpr std::size_t kFileColumn = 15;
constexpr std::string_view kInterleavedText =
    "Mixed: records of another run follow this run's end (two runs were open at once in this log)";

// Zero takes the plural: "0 runs", "1 run", "2 runs".
std::string plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Single lines stand alone and longer ranges get a dash: {3,3} and {7,9} give "3, 7-9".
std::string lineRanges(const std::vector<LineRange>& ranges) {
  std::string text;
  for (const LineRange& range : ranges) {
    if (!text.empty()) text += ", ";
    text += std::to_string(range.first);
    if (range.last > range.first) text += "-" + std::to_string(range.last);
  }
  return text;
}

void appendStamp(std::string& text, const LogStamp& stamp) {
  appendPrintableText(text, stamp.date);
  text += ' ';
  appendPrintableText(text, stamp.time);
}

std::string stampText(const LogStamp& stamp) {
  std::string text;
  appendStamp(text, stamp);
  return text;
}

std::string actionText(const Action& action) {
  std::string text = printableText(action.kind) + " " + printableText(action.file);
  if (!action.extra.empty()) text += " " + printableText(action.extra);
  return text;
}

// An empty result tells appendEntryText to end the line without a remark. Open is the ordinary
// case, and Quit has its own wording there.
std::string_view eventNote(EntryEvent event) {
  switch (event) {
    // clang-format off
    case EntryEvent::Return: return "(returned)";
    case EntryEvent::QuestionEnd: return "(question left)";
    // clang-format on
    case EntryEvent::Open:
    case EntryEvent::Quit:
      break;
  }
  return "";
}

// The line of an entry, added to `text`: a log has millions of them, so it is built in place.
void appendEntryText(std::string& text, const LoggedEntry& entry) {
  appendStamp(text, entry.stamp);
  text += "  ";
  // A quit entry shows only its stamp and this word; its action is not printed.
  if (entry.event == EntryEvent::Quit) {
    text += "quit";
    return;
  }
  // Both columns are padded so that entries line up below each other: a kind of 4 characters is
  // filled up to 10 columns. A longer one still gets a blank after it.
  appendPaddedPrintable(text, entry.action.kind, kKindColumn);
  appendPaddedPrintable(text, entry.action.file, kFileColumn);
  appendPrintableText(text, entry.action.extra);
  std::string_view note = eventNote(entry.event);
  if (note.empty()) return;
  // Without an extra, the padding of the file column already separates the remark, so a blank is
  // added only after an extra.
  if (!entry.action.extra.empty()) text += ' ';
  text += note;
}

std::string visitText(const LoggedVisit& visit) {
  std::string text = stampText(visit.stamp) + "  ";
  switch (visit.kind) {
    // clang-format off
    case VisitKind::Shellout: return text + "to the command interpreter";
    case VisitKind::ShelloutReturn: return text + "back from the command interpreter";
    // clang-format on
    case VisitKind::External:
      return text + "to the external program " + printableText(visit.command);
    case VisitKind::ExternalReturn:
      return text + "back from the external program " + printableText(visit.command);
  }
  // Reached only by a value outside the enumerators; the line then holds just the stamp.
  return text;
}

// The screens of notes as a reader names them, in the order of NoteScreen.
constexpr std::array<std::string_view, 6> kScreenTexts = {
    "menu", "text", "jump words", "question", "quit screen", "command interpreter screen"};

std::string_view screenText(NoteScreen screen) {
  // Indexed by the enum's value, so a new screen needs a text at the same position; at() throws
  // when the value lies past the table.
  return kScreenTexts.at(static_cast<std::size_t>(screen));
}

class TextReport : public ReportWriter {
 public:
  explicit TextReport(std::ostream& out) : out_(out), text_(out) {}

  void beginLog(const LogSource& source) override {
    // The count is tested before it rises, so a blank line stands between logs but not above the
    // first.
    if (logs_++ > 0) text_.blankLine();
    // Kept for endLog, whose totals do not say which kind of log they belong to.
    kind_ = source.kind;
    std::string_view kind = source.kind == LogKind::Notes ? "Notes log " : "Activity log ";
    text_.beginBlock(std::string(kind) + printableName(source.path, true) + ", owner " +
                     printableName(source.owner, true));
  }

  void activityRun(const LoggedRun& run) override {
    text_.blankLine();
    // Number 0 gathers the records found ahead of any start line, so there is no start stamp or
    // start action to print.
    if (run.number == 0) {
      text_.beginBlock("Before the first start line:");
    } else {
      text_.beginBlock("Run " + std::to_string(run.number) + ", line " + std::to_string(run.line) +
                       ": started " + stampText(run.start));
      text_.line("Start action: " +
                 (run.hasStartAction ? actionText(run.startAction) : "not in the log"));
    }
    if (runsInterleave(run)) text_.line(std::string(kInterleavedText));
    writeDumps(run);
    writeAnswers(run);
    writeVisits(run);
    // The order of these tests matters: the end stamp and line are used only once the run is known
    // to have ended, and a cut-off run must be caught before the ordinary endings, or it would
    // read as a normal quit. An end without a date shows its line number alone.
    if (!run.ended) {
      text_.line("Ended: not in the log");
    } else if (run.cutOff) {
      text_.line("Ended: " + std::string(kCutOffText) + ", last entry " + stampText(run.end) +
                 " (line " + std::to_string(run.endLine) + ")");
    } else if (run.end.date.empty()) {
      text_.line("Ended: quit (line " + std::to_string(run.endLine) + ")");
    } else {
      text_.line("Ended: " + stampText(run.end) + " (line " + std::to_string(run.endLine) + ")");
    }
    // In an activity run the unreadable lines lie among the other records, so they are collected
    // first and printed as one line at the end. A notes run brings its list ready made.
    std::vector<LineRange> unreadable;
    for (const LoggedRecord& record : run.records) {
      if (const auto* lines = std::get_if<UnreadableLines>(&record)) {
        unreadable.push_back({lines->line, lines->last});
      }
    }
    writeUnreadable(unreadable);
    text_.endBlock();
  }

  void endLog(const LogTotals& totals) override {
    text_.blankLine();
    std::string line = plural(totals.runs, "run", "runs") + ", ";
    // Only a notes log counts notes, so an activity log with 2 runs reads "2 runs, 0 unreadable
    // lines".
    if (kind_ == LogKind::Notes) line += plural(totals.notes, "note", "notes") + ", ";
    line +=
        plural(static_cast<std::size_t>(totals.unreadable), "unreadable line", "unreadable lines");
    if (totals.interleavedRuns > 0) {
      line += ", " + plural(totals.interleavedRuns, "run", "runs") + " mixed with another";
    }
    text_.line(line);
    text_.endBlock();
  }

  void endReport() override { out_.flush(); }

  void notesRunBegins(const NotesRun& run) override {
    text_.blankLine();
    // Returning here leaves the block open, as the longer path does; notesRunEnds closes it in
    // both cases.
    if (run.number == 0) {
      text_.beginBlock("Before the first banner:");
      return;
    }
    std::string heading =
        "Run " + std::to_string(run.number) + ", line " + std::to_string(run.line);
    heading += run.hasStart ? ": started " + stampText(run.start) + "," : ":";
    text_.beginBlock(heading + " subject file " + printableText(run.subjectFile));
  }

  void note(const LoggedNote& note) override {
    std::string heading =
        "Note, line " + std::to_string(note.line) + ": " + std::string(screenText(note.screen));
    if (!note.file.empty()) heading += " " + printableText(note.file);
    if (note.hasStamp) heading += ", " + stampText(note.stamp);
    if (!note.complete) heading += ", cut short";
    text_.beginBlock(heading);
    if (!note.page.empty()) {
      text_.beginBlock("Page:");
      for (const std::string& line : note.page) text_.line(printableText(line));
      text_.endBlock();
    }
    // Only the empty lines at the end are left out; those between typed lines are printed, so the
    // note keeps its shape.
    std::size_t typed = typedLineCount(note);
    if (typed == 0) {
      text_.line("Typed: nothing");
    } else {
      text_.beginBlock("Typed:");
      for (std::size_t i = 0; i < typed; ++i) text_.line(printableText(note.comments[i]));
      text_.endBlock();
    }
    text_.endBlock();
  }

  // Prints nothing, since notesRunEnds reports the run's unreadable lines together as ranges.
  void unreadableNotesLine(LineNumber /*line*/) override {}

  void notesRunEnds(const NotesRun& run) override {
    if (run.notes == 0) text_.line("Notes: none");
    writeUnreadable(run.unreadable);
    text_.endBlock();
  }

 private:
  void writeDumps(const LoggedRun& run) {
    if (run.dumps.empty()) {
      text_.line("Files opened: none in the log");
      return;
    }
    text_.beginBlock("Files opened:");
    // The first dump that has no heading yet. Before an entry is printed, headings are written up
    // to and including its dump: if the first entry belongs to dump 2, those of 0, 1 and 2 appear,
    // so dumps without entries still show. The entries must come in rising dump order, because one
    // from an earlier dump would land under the latest heading. Dumps after the last entry get
    // their headings once the loop is done.
    std::size_t next = 0;
    for (const LoggedRecord& record : run.records) {
      const auto* entry = std::get_if<LoggedEntry>(&record);
      if (entry == nullptr) continue;
      while (next <= entry->dump) dumpHeading(run, next++);
      // appendEntryText only adds to the buffer, so the previous entry has to be cleared out
      // first.
      line_.clear();
      appendEntryText(line_, *entry);
      text_.line(line_);
    }
    while (next < run.dumps.size()) dumpHeading(run, next++);
    // dumpHeading closes the block before its own, which leaves the last dump's block to be closed
    // here.
    if (next > 0) text_.endBlock();
    text_.endBlock();
  }

  // Ends the block of the dump before, when there is one, and begins the next.
  void dumpHeading(const LoggedRun& run, std::size_t dump) {
    if (dump > 0) text_.endBlock();
    // The dump number counts from 0 and must be below run.dumps.size().
    const LoggedDump& logged = run.dumps[dump];
    text_.beginBlock(std::string(dumpName(logged)) + " dump, line " + std::to_string(logged.line) +
                     (logged.complete ? "" : ", cut short"));
  }

  void writeAnswers(const LoggedRun& run) {
    auto groups = answersPerFile(run);
    if (groups.empty()) {
      text_.line("Answers selected: none");
      return;
    }
    text_.beginBlock("Answers selected:");
    for (const auto& [file, answers] : groups) {
      std::string letters;
      for (const LoggedAnswer* answer : answers) {
        // Repeated choices stay in the order they were made, as in "A, C, A" for one file.
        if (!letters.empty()) letters += ", ";
        letters += printableText(answer->letter);
      }
      text_.line(printableText(file) + ": " + letters);
    }
    text_.endBlock();
  }

  void writeVisits(const LoggedRun& run) {
    bool any = false;
    for (const LoggedRecord& record : run.records) {
      const auto* visit = std::get_if<LoggedVisit>(&record);
      if (visit == nullptr) continue;
      // The heading waits for the first visit, so a run without visits gets a single "none" line
      // instead of an empty block.
      if (!any) text_.beginBlock("Command interpreter and external programs:");
      any = true;
      text_.line(visitText(*visit));
    }
    if (any) {
      text_.endBlock();
    } else {
      text_.line("Command interpreter and external programs: none");
    }
  }

  void writeUnreadable(const std::vector<LineRange>& ranges) {
    if (ranges.empty()) return;
    // The wording follows the number of lines, not of ranges: the single range 7-9 needs the
    // plural.
    std::string_view label = lineCount(ranges) == 1 ? "Unreadable line: " : "Unreadable lines: ";
    text_.line(std::string(label) + lineRanges(ranges));
  }

  std::ostream& out_;
  TextLayout text_;
  // The line in hand, kept so that its room is made once.
  std::string line_;
  std::size_t logs_ = 0;
  LogKind kind_ = LogKind::Activity;
};

}  // namespace

std::unique_ptr<ReportWriter> makeTextReport(std::ostream& out) {
  return std::make_unique<TextReport>(out);
}

}  // namespace coursh
