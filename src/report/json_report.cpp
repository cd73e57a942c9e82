// The report as one JSON document, written as it goes: {"logs": [...]}, each log an object that
// names its path and owner, each run an object written as soon as the run ends and each note one
// as soon as the note ends. A stamp keeps the log's own date and time and adds the ISO 8601
// moment beside them ("isoTime", null when the texts name no moment).
#include <ostream>
#include <string>
#include <variant>

#include "report/interleaving.h"
#include "report/json_writer.h"
#include "report/report_names.h"
#include "report/report_writer.h"

namespace coursh {
namespace {

using enum JsonLayout;

// Writes the report's callbacks straight into nested JSON, where one method often opens a
// container that another closes. The constructor opens the document and its array of logs, and
// endReport closes both; beginLog and endLog do the same for a log and its runs. An activity run
// arrives whole and is written in one call, while a notes run stays open from notesRunBegins
// through its notes to notesRunEnds. The callbacks must therefore come in that order, since a
// missing or doubled one would leave the brackets unbalanced. The private helpers write either
// members into the object that is open or one complete value after a key.
class JsonReport : public ReportWriter {
 public:
  // Both containers are opened at once, so a report without logs still ends as a valid document
  // with an empty "logs" array.
  explicit JsonReport(std::ostream& out) : out_(out), json_(out) {
    json_.beginObject();
    json_.key("logs").beginArray();
  }

  void beginLog(const LogSource& source) override {
    // Kept for endLog, whose totals do not tell the kind of log.
    kind_ = source.kind;
    json_.beginObject();
    json_.key("log").string(source.path);
    json_.key("owner").string(source.owner);
    json_.key("type").string(logKindName(source.kind));
    json_.key("runs").beginArray();
  }

  void activityRun(const LoggedRun& run) override {
    json_.beginObject();
    json_.key("run").number(static_cast<std::int64_t>(run.number));
    json_.key("line").number(run.line);
    json_.key("start");
    // Run 0, the records before the first start line, has no start; the key stays with null, so a
    // reader finds it in each run.
    optionalStamp(run.number != 0, run.start);
    json_.key("startAction");
    if (run.hasStartAction) {
      json_.beginObject(Inline);
      action(run.startAction);
      json_.endObject();
    } else {
      json_.null();
    }
    json_.key("mixed").boolean(runsInterleave(run));
    dumps(run);
    answers(run);
    visits(run);
    json_.key("end");
    if (run.ended) {
      json_.beginObject(Inline);
      json_.key("line").number(run.endLine);
      // Tells a run that ended from one that was cut off; a run whose end is unknown has null for
      // the whole "end" instead.
      json_.key("quit").boolean(!run.cutOff);
      if (!run.end.date.empty()) stampMembers(run.end);
      json_.endObject();
    } else {
      json_.null();
    }
    json_.key("unreadable").beginArray(Inline);
    // Goes through the records once more, since the unreadable ranges lie among entries, answers
    // and visits there but have a list of their own here.
    for (const LoggedRecord& record : run.records) {
      if (const auto* lines = std::get_if<UnreadableLines>(&record)) {
        lineRange(lines->line, lines->last);
      }
    }
    json_.endArray();
    json_.endObject();
  }

  void endLog(const LogTotals& totals) override {
    // Closes the "runs" array that beginLog left open, so the counts become members of the log and
    // not of its runs.
    json_.endArray();
    json_.key("runCount").number(static_cast<std::int64_t>(totals.runs));
    if (kind_ == LogKind::Notes) {
      json_.key("noteCount").number(static_cast<std::int64_t>(totals.notes));
    }
    json_.key("unreadableCount").number(totals.unreadable);
    // Only activity runs carry the "mixed" mark, so only their logs count such runs.
    if (kind_ == LogKind::Activity) {
      json_.key("mixedRunCount").number(static_cast<std::int64_t>(totals.interleavedRuns));
    }
    json_.endObject();
    // The log's part goes out at its end, before any message about the next one.
    json_.flush();
  }

  void endReport() override {
    // First the array of logs, then the document, the reverse of the constructor. The stream is
    // flushed last, once the writer has passed on its text.
    json_.endArray();
    json_.endObject();
    out_.flush();
  }

  void notesRunBegins(const NotesRun& run) override {
    json_.beginObject();
    json_.key("run").number(static_cast<std::int64_t>(run.number));
    json_.key("line").number(run.line);
    json_.key("subjectFile").string(run.subjectFile);
    json_.key("start");
    optionalStamp(run.hasStart, run.start);
    // Left open for the notes to come; notesRunEnds closes it, and the run's object after it.
    json_.key("notes").beginArray();
  }

  void note(const LoggedNote& note) override {
    json_.beginObject();
    json_.key("line").number(note.line);
    json_.key("screen").string(screenName(note.screen));
    json_.key("file").string(note.file);
    if (note.hasStamp) {
      stampMembers(note.stamp);
    } else {
      // A note without a stamp keeps the same three keys with null, because here they are members
      // of the note itself and not of a stamp object that could be null as a whole.
      for (const char* name : {"date", "time", "isoTime"}) json_.key(name).null();
    }
    json_.key("complete").boolean(note.complete);
    json_.key("page").beginArray();
    for (const std::string& line : note.page) json_.string(line);
    json_.endArray();
    json_.key("typed").beginArray();
    std::size_t typed = typedLineCount(note);
    for (std::size_t i = 0; i < typed; ++i) json_.string(note.comments[i]);
    json_.endArray();
    json_.endObject();
  }

  void unreadableNotesLine(LineNumber /*line*/) override {}

  void notesRunEnds(const NotesRun& run) override {
    // Ends "notes" first; the run's unreadable ranges are then written beside it.
    json_.endArray();
    json_.key("unreadable").beginArray(Inline);
    for (const LineRange& range : run.unreadable) lineRange(range.first, range.last);
    json_.endArray();
    json_.endObject();
  }

 private:
  // Needs an open object to write into. The log's own texts are kept even when they name no
  // moment: 02-30-1994 has the right form but no such day exists, so "isoTime" is null, while
  // 03-05-1994 at 10:15:00 gives 1994-03-05T10:15:00.
  void stampMembers(const LogStamp& stamp) {
    json_.key("date").string(stamp.date);
    json_.key("time").string(stamp.time);
    json_.key("isoTime");
    // appendIsoTime adds to the string it gets, so the last stamp has to be cleared out first.
    iso_.clear();
    if (appendIsoTime(iso_, stamp.date, stamp.time)) {
      json_.string(iso_);
    } else {
      json_.null();
    }
  }

  // Supplies the value for a key the caller has just written: null, or an object with the stamp's
  // members.
  void optionalStamp(bool present, const LogStamp& stamp) {
    if (!present) {
      json_.null();
      return;
    }
    json_.beginObject(Inline);
    stampMembers(stamp);
    json_.endObject();
  }

  void action(const Action& action) {
    json_.key("kind").string(action.kind);
    json_.key("file").string(action.file);
    json_.key("extra").string(action.extra);
  }

  void lineRange(LineNumber first, LineNumber last) {
    json_.beginObject(Inline);
    json_.key("first").number(first);
    json_.key("last").number(last);
    json_.endObject();
  }

  // Each dump with its entries; entries of one dump follow each other in the run's records.
  void dumps(const LoggedRun& run) {
    json_.key("dumps").beginArray();
    // The number of dumps begun so far, which is also the index of the next one. With entries in
    // dumps 0 and 2 only, the entry of dump 2 first begins dumps 1 and 2, so dump 1 appears with
    // an empty list. Entries must come in the order of their dumps, as a closed dump is not opened
    // again.
    std::size_t next = 0;
    for (const LoggedRecord& record : run.records) {
      const auto* entry = std::get_if<LoggedEntry>(&record);
      if (entry == nullptr) continue;
      while (next <= entry->dump) beginDump(run, next++);
      json_.beginObject(Inline);
      json_.key("line").number(entry->line);
      json_.key("record").string(recordName(run, *entry));
      stampMembers(entry->stamp);
      action(entry->action);
      json_.endObject();
    }
    while (next < run.dumps.size()) beginDump(run, next++);
    // Closes the last dump. In a run without dumps nothing was begun, and endDump would close the
    // "dumps" array and the run instead.
    if (next > 0) endDump();
    json_.endArray();
  }

  void beginDump(const LoggedRun& run, std::size_t dump) {
    // Beginning a dump ends the one before it; the first has none before it.
    if (dump > 0) endDump();
    // The index is not checked, so an entry's `dump` must be a valid place in run.dumps.
    const LoggedDump& logged = run.dumps[dump];
    json_.beginObject();
    json_.key("line").number(logged.line);
    json_.key("type").string(dumpName(logged));
    json_.key("complete").boolean(logged.complete);
    json_.key("entries").beginArray();
  }

  void endDump() {
    json_.endArray();
    json_.endObject();
  }

  void answers(const LoggedRun& run) {
    json_.key("answers").beginArray();
    for (const auto& [file, answers] : answersPerFile(run)) {
      json_.beginObject(Inline);
      json_.key("questionFile").string(file);
      json_.key("selected").beginArray();
      for (const LoggedAnswer* answer : answers) {
        // Laid out inline without asking for it, as it stands inside an inline container.
        json_.beginObject();
        json_.key("line").number(answer->line);
        json_.key("letter").string(answer->letter);
        json_.endObject();
      }
      json_.endArray();
      json_.endObject();
    }
    json_.endArray();
  }

  void visits(const LoggedRun& run) {
    json_.key("visits").beginArray();
    for (const LoggedRecord& record : run.records) {
      const auto* visit = std::get_if<LoggedVisit>(&record);
      if (visit == nullptr) continue;
      json_.beginObject(Inline);
      json_.key("line").number(visit->line);
      json_.key("record").string(recordName(visit->kind));
      stampMembers(visit->stamp);
      // The two shellout kinds get no "command" member at all, not an empty one.
      if (visit->kind == VisitKind::External || visit->kind == VisitKind::ExternalReturn) {
        json_.key("command").string(visit->command);
      }
      json_.endObject();
    }
    json_.endArray();
  }

  std::ostream& out_;
  JsonWriter json_;
  // A member rather than a local, so that its memory is used again from stamp to stamp.
  std::string iso_;
  LogKind kind_ = LogKind::Activity;
};

}  // namespace

// The stream is held by reference, by the report and by its writer, and must outlive both.
std::unique_ptr<ReportWriter> makeJsonReport(std::ostream& out) {
  return std::make_unique<JsonReport>(out);
}

}  // namespace coursh
