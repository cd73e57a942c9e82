// The report as CSV: one fixed header, then one row per record in the order of each log, every
// row naming its log and the log's owner, so that the logs of a class make one table. A stamp
// keeps the log's own date and time and adds the ISO 8601 moment beside them.
#include <array>
#include <charconv>
#include <cstdint>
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

// Rows gather in one buffer of about this size before they go to the stream.
constexpr std::size_t kRowsGathered = std::size_t{1} << 15;

// The record-specific part of a row: views into the record it tells of, an empty view for an
// empty cell.
struct CsvRow {
  LineNumber line = 0;
  std::string_view record;
  std::string_view date;
  std::string_view time;
  std::string_view kind;
  std::string_view file;
  std::string_view extra;
  std::string_view detail;
  // extra and detail are printable already: the joined lines of a note.
  bool printable = false;
};

CsvRow bareRow(LineNumber line, std::string_view record) {
  CsvRow row;
  row.line = line;
  row.record = record;
  return row;
}

CsvRow stampedRow(LineNumber line, std::string_view record, const LogStamp& stamp) {
  CsvRow row = bareRow(line, record);
  row.date = stamp.date;
  row.time = stamp.time;
  return row;
}

CsvRow actionRow(CsvRow row, const Action& action) {
  row.kind = action.kind;
  row.file = action.file;
  row.extra = action.extra;
  return row;
}

// Lines as one field, each made printable and ended by a line feed but the last.
void joinLines(std::string& text, const std::vector<std::string>& lines, std::size_t count) {
  text.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += '\n';
    appendPrintableText(text, lines[i]);
  }
}

void appendNumber(std::string& out, std::int64_t value) {
  std::array<char, 24> digits{};
  auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), end);
}

class CsvReport : public ReportWriter {
 public:
  explicit CsvReport(std::ostream& out) : out_(out) {
    out_ << kHeader;
    rows_.reserve(kRowsGathered + (kRowsGathered >> 2));
  }

  void beginLog(const LogSource& source) override {
    logFields_.clear();
    logFields_ += csvNameField(source.path);
    logFields_ += ',';
    logFields_ += csvNameField(source.owner);
    logFields_ += ',';
  }

  void activityRun(const LoggedRun& run) override {
    run_ = run.number;
    if (run.number != 0) {
      writeRow(actionRow(stampedRow(run.line, kStartRecord, run.start), run.startAction));
    }
    if (runsInterleave(run)) writeRow(bareRow(run.line, kInterleavedRecord));
    for (const LoggedRecord& record : run.records) {
      std::visit([&](const auto& item) { writeRecord(run, item); }, record);
    }
  }

  // The rows of a log go out at its end, before any message about the next one.
  void endLog(const LogTotals& /*totals*/) override { writeOut(); }
  void endReport() override {
    writeOut();
    out_.flush();
  }

  void notesRunBegins(const NotesRun& run) override {
    run_ = run.number;
    if (run.number == 0) return;
    CsvRow row = run.hasStart ? stampedRow(run.line, kStartRecord, run.start)
                              : bareRow(run.line, kStartRecord);
    row.kind = "subject";
    row.file = run.subjectFile;
    writeRow(row);
  }

  void note(const LoggedNote& note) override {
    CsvRow row = note.hasStamp ? stampedRow(note.line, kNoteRecord, note.stamp)
                               : bareRow(note.line, kNoteRecord);
    row.kind = screenName(note.screen);
    row.file = note.file;
    joinLines(noteExtra_, note.page, note.page.size());
    joinLines(noteDetail_, note.comments, typedLineCount(note));
    row.extra = noteExtra_;
    row.detail = noteDetail_;
    row.printable = true;
    writeRow(row);
  }

  void unreadableNotesLine(LineNumber line) override { writeRow(bareRow(line, kUnreadableRecord)); }

  void notesRunEnds(const NotesRun& /*run*/) override {}

 private:
  void writeRecord(const LoggedRun& run, const LoggedEntry& entry) {
    CsvRow row =
        actionRow(stampedRow(entry.line, recordName(run, entry), entry.stamp), entry.action);
    row.detail = dumpName(run.dumps[entry.dump]);
    writeRow(row);
  }

  void writeRecord(const LoggedRun& /*run*/, const LoggedAnswer& answer) {
    CsvRow row = bareRow(answer.line, kAnswerRecord);
    row.kind = kindText(ActionKind::Question);
    row.file = answer.questionFile;
    row.detail = answer.letter;
    writeRow(row);
  }

  void writeRecord(const LoggedRun& /*run*/, const LoggedVisit& visit) {
    CsvRow row = stampedRow(visit.line, recordName(visit.kind), visit.stamp);
    row.detail = visit.command;
    writeRow(row);
  }

  void writeRecord(const LoggedRun& /*run*/, const UnreadableLines& lines) {
    for (LineNumber line = lines.line; line <= lines.last; ++line) {
      writeRow(bareRow(line, kUnreadableRecord));
    }
  }

  void writeRow(const CsvRow& row) {
    std::string& out = rows_;
    out += logFields_;
    if (run_ != 0) appendNumber(out, static_cast<std::int64_t>(run_));
    out += ',';
    appendNumber(out, row.line);
    out += ',';
    out += row.record;
    out += ',';
    appendCsvField(out, row.date);
    out += ',';
    appendCsvField(out, row.time);
    out += ',';
    appendIsoTime(out, row.date, row.time);
    out += ',';
    appendCsvField(out, row.kind);
    out += ',';
    appendCsvField(out, row.file);
    out += ',';
    appendCell(out, row.extra, row.printable);
    out += ',';
    appendCell(out, row.detail, row.printable);
    out += '\n';
    if (out.size() >= kRowsGathered) writeOut();
  }

  static void appendCell(std::string& out, std::string_view text, bool printable) {
    if (printable) {
      appendCsvFieldOfPrintable(out, text);
    } else {
      appendCsvField(out, text);
    }
  }

  void writeOut() {
    out_.write(rows_.data(), static_cast<std::streamsize>(rows_.size()));
    rows_.clear();
  }

  std::ostream& out_;
  std::string rows_;
  std::string logFields_;
  std::string noteExtra_;
  std::string noteDetail_;
  std::size_t run_ = 0;
};

}  // namespace

std::unique_ptr<ReportWriter> makeCsvReport(std::ostream& out) {
  return std::make_unique<CsvReport>(out);
}

}  // namespace coursh
