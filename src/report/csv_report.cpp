// The report as CSV: one fixed header, then one row per record in the order of each log, every
// row naming its log and the log's owner, so that the logs of a class make one table. A stamp
// keeps the log's own date and time and adds the ISO 8601 moment beside them.
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "course/action.h"
#include "report/interleaving.h"
#include "report/report_names.h"
#include "report/report_writer.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

constexpr std::string_view kHeader =
    "log,owner,run,line,record,date,time,iso_time,kind,file,extra,detail\n";

// The record-specific part of a row.
struct CsvRow {
  LineNumber line = 0;
  std::string_view record;
  const LogStamp* stamp = nullptr;
  const Action* action = nullptr;
  // Printable already: the joined lines of a note, or a field's text escaped.
  std::string extra;
  std::string detail;
};

// Lines as one field, each made printable and ended by a line feed but the last.
std::string joinedLines(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += '\n';
    text += printableText(lines[i]);
  }
  return text;
}

class CsvReport : public ReportWriter {
 public:
  explicit CsvReport(std::ostream& out) : out_(out) { out_ << kHeader; }

  void beginLog(const LogSource& source) override {
    logFields_ = csvField(source.path) + "," + csvField(source.owner) + ",";
  }

  void activityRun(const LoggedRun& run) override {
    run_ = run.number;
    if (run.number != 0) {
      writeRow({run.line, kStartRecord, &run.start, &run.startAction,
                printableText(run.startAction.extra), ""});
    }
    if (runsInterleave(run)) writeRow({run.line, kInterleavedRecord, nullptr, nullptr, "", ""});
    for (const LoggedRecord& record : run.records) {
      std::visit([&](const auto& item) { writeRecord(run, item); }, record);
    }
  }

  void endLog(const LogTotals& /*totals*/) override {}
  void endReport() override { out_.flush(); }

  void notesRunBegins(const NotesRun& run) override {
    run_ = run.number;
    if (run.number == 0) return;
    const Action subject{"subject", run.subjectFile, ""};
    writeRow({run.line, kStartRecord, run.hasStart ? &run.start : nullptr, &subject, "", ""});
  }

  void note(const LoggedNote& note) override {
    const Action screen{std::string(screenName(note.screen)), note.file, ""};
    writeRow({note.line, kNoteRecord, note.hasStamp ? &note.stamp : nullptr, &screen,
              joinedLines(note.page, note.page.size()),
              joinedLines(note.comments, typedLineCount(note))});
  }

  void unreadableNotesLine(LineNumber line) override {
    writeRow({line, kUnreadableRecord, nullptr, nullptr, "", ""});
  }

  void notesRunEnds(const NotesRun& /*run*/) override {}

 private:
  void writeRecord(const LoggedRun& run, const LoggedEntry& entry) {
    writeRow({entry.line, recordName(entry.event), &entry.stamp, &entry.action,
              printableText(entry.action.extra), std::string(dumpName(run.dumps[entry.dump]))});
  }

  void writeRecord(const LoggedRun& /*run*/, const LoggedAnswer& answer) {
    const Action question = makeAction(ActionKind::Question, answer.questionFile);
    writeRow({answer.line, kAnswerRecord, nullptr, &question, "", printableText(answer.letter)});
  }

  void writeRecord(const LoggedRun& /*run*/, const LoggedVisit& visit) {
    writeRow({visit.line, recordName(visit.kind), &visit.stamp, nullptr, "",
              printableText(visit.command)});
  }

  void writeRecord(const LoggedRun& /*run*/, const UnreadableLines& lines) {
    for (LineNumber line = lines.line; line <= lines.last; ++line) {
      writeRow({line, kUnreadableRecord, nullptr, nullptr, "", ""});
    }
  }

  void writeRow(const CsvRow& row) {
    std::string line = logFields_;
    if (run_ != 0) line += std::to_string(run_);
    line += ',' + std::to_string(row.line) + ',' + std::string(row.record) + ',';
    if (row.stamp != nullptr) {
      line += csvField(row.stamp->date) + ',' + csvField(row.stamp->time) + ',' +
              isoTime(*row.stamp).value_or("") + ',';
    } else {
      line += ",,,";
    }
    if (row.action != nullptr) {
      line += csvField(row.action->kind) + ',' + csvField(row.action->file) + ',';
    } else {
      line += ",,";
    }
    line += csvFieldOfPrintable(row.extra) + ',' + csvFieldOfPrintable(row.detail) + '\n';
    out_ << line;
  }

  std::ostream& out_;
  std::string logFields_;
  std::size_t run_ = 0;
};

}  // namespace

std::unique_ptr<ReportWriter> makeCsvReport(std::ostream& out) {
  return std::make_unique<CsvReport>(out);
}

}  // namespace coursh
