// The three forms of the activity report. Text groups each run under its start; CSV has one row
// per record in log order; JSON nests dumps, answers and visits under their run. Every value
// from the log goes through the escaping of printable_text.h.
#include "report/report_formats.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Turns a parsed log into one complete string in any of three layouts, and maps a format's name to
// its enum value. The text form is built run by run, the CSV form flattens the runs into rows
// sorted by log line, and the JSON form nests lists inside each run. Runs are numbered from 1 by
// their place in log.runs, so a number means the same run in each layout. A run whose line is 0
// holds records from before the first start line and is given no start data.
constexpr std::size_t kKindColumn = 10;
// Both widths are minimums: a longer value pushes the rest of its line to the right and is not
// cut.
constexpr std::size_t kFileColumn = 15;

struct ReportFormatName {
  std::string_view name;
  ReportFormat format;
};

// The spelling must match exactly, so "CSV" finds nothing. A new form needs a row here and a
// larger array size.
constexpr std::array<ReportFormatName, 3> kReportFormats = {{
    {"text", ReportFormat::Text},
    {"csv", ReportFormat::Csv},
    {"json", ReportFormat::Json},
}};

// These words go into the CSV record column and the JSON event without escaping, so they must stay
// free of commas and quotes. The return after the switch serves only a value outside the enum.
std::string_view eventName(EntryEvent event) {
  switch (event) {
    // clang-format off
    case EntryEvent::Open: return "open";
    case EntryEvent::Return: return "return";
    case EntryEvent::QuestionEnd: return "question-end";
    case EntryEvent::Quit: return "quit";
      // clang-format on
  }
  return "open";
}

// Written unescaped like the event names, as the CSV record and the JSON type of a visit.
std::string_view visitName(VisitKind kind) {
  switch (kind) {
    // clang-format off
    case VisitKind::Shellout: return "shellout";
    case VisitKind::ShelloutReturn: return "shellout-return";
    case VisitKind::External: return "external";
    case VisitKind::ExternalReturn: return "external-return";
      // clang-format on
  }
  return "shellout";
}

std::string_view dumpName(const LoggedDump& dump) { return dump.final ? "final" : "trail"; }

// The answers of a run gathered per question file, files in the order they first appear.
std::vector<std::pair<std::string, std::vector<const LoggedAnswer*>>> answersPerFile(
    const LoggedRun& run) {
  // A vector searched from the front keeps the order of first appearance, which a map would lose.
  // Answers A for q1, B for q2 and C for q1 give q1 with A and C, then q2 with B. The pointers
  // lead into run.answers, so the result must not outlive the run.
  std::vector<std::pair<std::string, std::vector<const LoggedAnswer*>>> groups;
  for (const LoggedAnswer& answer : run.answers) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return g.first == answer.questionFile; });
    if (group == groups.end()) {
      groups.emplace_back(answer.questionFile, std::vector<const LoggedAnswer*>{});
      // Growing the vector may move its elements, so the iterator is taken afresh after the
      // insertion.
      group = groups.end() - 1;
    }
    group->second.push_back(&answer);
  }
  return groups;
}

std::string padded(const std::string& printable, std::size_t width) {
  // The width comes from printableWidth, not from the byte count, so that columns line up on the
  // screen.
  std::size_t used = printableWidth(printable);
  // At least one space always follows: at width 10, a value 4 wide gets 6 spaces, and one 10 or 12
  // wide gets 1, so neighbouring columns never run together.
  return printable + std::string(used < width ? width - used : 1, ' ');
}

std::string plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// 3, 7, 8, 9 as "3, 7-9".
std::string lineRanges(const std::vector<int>& lines) {
  std::string text;
  // The loop has no step of its own because i jumps past each range. With 3, 7, 8, 9 the first
  // pass ends at index 0 and the second runs from index 1 to 3, then i becomes 4. Only ascending
  // neighbours join, so the lines must come in ascending order to be gathered fully.
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t last = i;
    while (last + 1 < lines.size() && lines[last + 1] == lines[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(lines[i]);
    if (last > i) text += "-" + std::to_string(lines[last]);
    i = last + 1;
  }
  return text;
}

std::string stampText(const LogStamp& stamp) {
  return printableText(stamp.date + " " + stamp.time);
}

// An empty extra adds no separator, so the text does not end in a stray space.
std::string actionText(const Action& action) {
  std::string text = printableText(action.kind) + " " + printableText(action.file);
  if (!action.extra.empty()) text += " " + printableText(action.extra);
  return text;
}

// Open is the ordinary case and goes unmarked; entryText returns before asking about a Quit.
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

// One line of a dump: stamp, padded kind and file, extra, then the note. Spaces left at the end by
// the padding, when both extra and note are empty, are trimmed.
std::string entryText(const LoggedEntry& entry) {
  std::string text = stampText(entry.stamp) + "  ";
  // A quit has no action to show, so it leaves before the columns.
  if (entry.event == EntryEvent::Quit) return text + "quit";
  text += padded(printableText(entry.action.kind), kKindColumn);
  text += padded(printableText(entry.action.file), kFileColumn);
  text += printableText(entry.action.extra);
  std::string_view note = eventNote(entry.event);
  // With an empty extra the file column already ends in a space; otherwise one is needed before
  // the note.
  if (!note.empty()) text += (entry.action.extra.empty() ? "" : " ") + std::string(note);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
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
  return text;
}

// Each section is printed even when it is empty, so a reader can tell "none in the log" from a
// section left out.
void appendTextRun(std::string& out, const LoggedRun& run, std::size_t number) {
  out += "\nRun " + std::to_string(number);
  if (run.line == 0) {
    out += ": records before the first start line\n";
  } else {
    out += ", line " + std::to_string(run.line) + ": started " + stampText(run.start) + "\n";
    out +=
        "  Start action: " + (run.hasStartAction ? actionText(run.startAction) : "not in the log") +
        "\n";
  }

  if (run.dumps.empty()) {
    out += "  Files opened: none in the log\n";
  } else {
    out += "  Files opened:\n";
    for (const LoggedDump& dump : run.dumps) {
      out += "    " + std::string(dumpName(dump)) + " dump, line " + std::to_string(dump.line);
      out += dump.complete ? "\n" : ", cut short\n";
      for (const LoggedEntry& entry : dump.entries) out += "      " + entryText(entry) + "\n";
    }
  }

  if (run.answers.empty()) {
    out += "  Answers selected: none\n";
  } else {
    out += "  Answers selected:\n";
    // The temporary list lives for the whole loop, and its pointers stay good because the run is
    // not changed here.
    for (const auto& [file, answers] : answersPerFile(run)) {
      std::string letters;
      for (const LoggedAnswer* answer : answers) {
        if (!letters.empty()) letters += ", ";
        letters += printableText(answer->letter);
      }
      out += "    " + printableText(file) + ": " + letters + "\n";
    }
  }

  if (run.visits.empty()) {
    out += "  Command interpreter and external programs: none\n";
  } else {
    out += "  Command interpreter and external programs:\n";
    for (const LoggedVisit& visit : run.visits) out += "    " + visitText(visit) + "\n";
  }

  // Three cases are told apart: no end in the log, an end whose date is empty, which shows only
  // its line, and an end with its stamp.
  if (!run.ended) {
    out += "  Ended: not in the log\n";
  } else if (run.end.date.empty()) {
    out += "  Ended: quit (line " + std::to_string(run.endLine) + ")\n";
  } else {
    out += "  Ended: " + stampText(run.end) + " (line " + std::to_string(run.endLine) + ")\n";
  }
}

// One record of any type, flattened to the CSV columns; fields a type lacks stay empty. The record
// name is a view and must point at text that outlives the row, as the literals used here do, while
// the other strings are copies.
struct CsvRow {
  int line = 0;
  std::size_t run = 0;  // 0: outside every run
  std::string_view record;
  LogStamp stamp;
  Action action;
  std::string detail;
};

// The order of the fields must match the header in csvReport. Run 0 becomes an empty field, and
// the record name skips csvField because it is one of the fixed words.
std::string csvLine(const CsvRow& row) {
  std::string line = (row.run == 0 ? std::string() : std::to_string(row.run)) + ",";
  line += std::to_string(row.line) + ",";
  line += std::string(row.record) + ",";
  line += csvField(row.stamp.date) + "," + csvField(row.stamp.time) + ",";
  line += csvField(row.action.kind) + "," + csvField(row.action.file) + "," +
          csvField(row.action.extra) + ",";
  line += csvField(row.detail);
  return line + "\n";
}

// Gives members without braces, so a caller can wrap them as an object of their own or join them
// to other members.
std::string jsonStamp(const LogStamp& stamp) {
  return "\"date\": " + jsonString(stamp.date) + ", \"time\": " + jsonString(stamp.time);
}

std::string jsonAction(const Action& action) {
  return "\"kind\": " + jsonString(action.kind) + ", \"file\": " + jsonString(action.file) +
         ", \"extra\": " + jsonString(action.extra);
}

// The callback appends to the same string that out refers to, so the indent must go in before it
// runs and the comma after. The indent given is that of the closing bracket; items stand two
// spaces deeper.
template <typename Item, typename Write>
void appendJsonList(std::string& out, const std::vector<Item>& items, std::string_view indent,
                    Write write) {
  if (items.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += std::string(indent) + "  ";
    write(items[i]);
    // JSON allows no comma after the last item, so that one gets only the line break.
    out += i + 1 < items.size() ? ",\n" : "\n";
  }
  out += std::string(indent) + "]";
}

// Every key is written for every run, with null or an empty list where the log has nothing, so a
// program reading it finds one fixed shape. The comma and line break after the object are left to
// jsonReport.
void appendJsonRun(std::string& out, const LoggedRun& run, std::size_t number) {
  constexpr std::string_view kIndent = "      ";
  out += "    {\n";
  out += std::string(kIndent) + "\"run\": " + std::to_string(number) + ",\n";
  out += std::string(kIndent) + "\"line\": " + std::to_string(run.line) + ",\n";
  out += std::string(kIndent) +
         "\"start\": " + (run.line == 0 ? std::string("null") : "{" + jsonStamp(run.start) + "}") +
         ",\n";
  out += std::string(kIndent) + "\"startAction\": " +
         (run.hasStartAction ? "{" + jsonAction(run.startAction) + "}" : std::string("null")) +
         ",\n";

  out += std::string(kIndent) + "\"dumps\": ";
  appendJsonList(out, run.dumps, kIndent, [&](const LoggedDump& dump) {
    out += "{\"line\": " + std::to_string(dump.line) + ", \"type\": \"" +
           std::string(dumpName(dump)) + "\", \"complete\": " + (dump.complete ? "true" : "false") +
           ", \"entries\": ";
    // Dump objects stand at eight spaces, two deeper than kIndent, so their entries list closes at
    // that depth.
    appendJsonList(out, dump.entries, "        ", [&](const LoggedEntry& entry) {
      out += "{\"line\": " + std::to_string(entry.line) + ", " + jsonStamp(entry.stamp) +
             ", \"event\": \"" + std::string(eventName(entry.event)) + "\", " +
             jsonAction(entry.action) + "}";
    });
    out += "}";
  });
  out += ",\n";

  out += std::string(kIndent) + "\"answers\": ";
  // The grouped list is a temporary that lasts until this call returns, long enough for the
  // callback's references to it.
  appendJsonList(out, answersPerFile(run), kIndent, [&](const auto& group) {
    out += "{\"questionFile\": " + jsonString(group.first) + ", \"selected\": [";
    for (std::size_t i = 0; i < group.second.size(); ++i) {
      if (i > 0) out += ", ";
      out += "{\"line\": " + std::to_string(group.second[i]->line) +
             ", \"letter\": " + jsonString(group.second[i]->letter) + "}";
    }
    out += "]}";
  });
  out += ",\n";

  out += std::string(kIndent) + "\"visits\": ";
  appendJsonList(out, run.visits, kIndent, [&](const LoggedVisit& visit) {
    out += "{\"line\": " + std::to_string(visit.line) + ", \"type\": \"" +
           std::string(visitName(visit.kind)) + "\", " + jsonStamp(visit.stamp);
    // Only visits to and from an external program have a command key; the shellout types omit it.
    if (visit.kind == VisitKind::External || visit.kind == VisitKind::ExternalReturn) {
      out += ", \"command\": " + jsonString(visit.command);
    }
    out += "}";
  });
  out += ",\n";

  out += std::string(kIndent) + "\"end\": ";
  if (!run.ended) {
    out += "null\n";
  } else {
    out += "{\"line\": " + std::to_string(run.endLine);
    // An end without a date keeps its line but has no date and time keys.
    if (!run.end.date.empty()) out += ", " + jsonStamp(run.end);
    out += "}\n";
  }
  out += "    }";
}

}  // namespace

std::optional<ReportFormat> reportFormatNamed(std::string_view name) {
  for (const ReportFormatName& entry : kReportFormats) {
    if (entry.name == name) return entry.format;
  }
  return std::nullopt;
}

// The count of unreadable lines stands in the heading even when it is 0; their list follows the
// runs only when there are some.
std::string textReport(const ActivityLog& log, std::string_view logName) {
  std::string out = "Activity report of " + printableText(logName) + ": ";
  out += plural(log.runs.size(), "run", "runs") + ", ";
  out += plural(log.unreadableLines.size(), "unreadable line", "unreadable lines") + "\n";
  for (std::size_t i = 0; i < log.runs.size(); ++i) appendTextRun(out, log.runs[i], i + 1);
  if (!log.unreadableLines.empty()) {
    out += "\nUnreadable lines: " + lineRanges(log.unreadableLines) + "\n";
  }
  return out;
}

std::string csvReport(const ActivityLog& log) {
  std::vector<CsvRow> rows;
  for (std::size_t i = 0; i < log.runs.size(); ++i) {
    const LoggedRun& run = log.runs[i];
    std::size_t number = i + 1;
    // Records before the first start line get no start row, but still carry their run's number.
    if (run.line != 0) rows.push_back({run.line, number, "start", run.start, run.startAction, ""});
    for (const LoggedDump& dump : run.dumps) {
      // A dump has no row of its own: each entry names the dump's type in the detail column.
      for (const LoggedEntry& entry : dump.entries) {
        rows.push_back({entry.line, number, eventName(entry.event), entry.stamp, entry.action,
                        std::string(dumpName(dump))});
      }
    }
    for (const LoggedAnswer& answer : run.answers) {
      // The question file takes the file column and the letter the detail column; an answer has no
      // stamp, so date and time stay empty.
      rows.push_back(
          {answer.line, number, "answer", {}, {"", answer.questionFile, ""}, answer.letter});
    }
    for (const LoggedVisit& visit : run.visits) {
      rows.push_back({visit.line, number, visitName(visit.kind), visit.stamp, {}, visit.command});
    }
  }
  for (int line : log.unreadableLines) rows.push_back({line, 0, "unreadable", {}, {}, ""});
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CsvRow& a, const CsvRow& b) { return a.line < b.line; });

  std::string out = "run,line,record,date,time,kind,file,extra,detail\n";
  for (const CsvRow& row : rows) out += csvLine(row);
  return out;
}

std::string jsonReport(const ActivityLog& log, std::string_view logName) {
  std::string out = "{\n  \"log\": " + jsonString(logName) + ",\n  \"runs\": ";
  // The list is written out here because appendJsonList hands its callback only the item, while
  // appendJsonRun also needs the run's number.
  if (log.runs.empty()) {
    out += "[]";
  } else {
    out += "[\n";
    for (std::size_t i = 0; i < log.runs.size(); ++i) {
      appendJsonRun(out, log.runs[i], i + 1);
      out += i + 1 < log.runs.size() ? ",\n" : "\n";
    }
    out += "  ]";
  }
  out += ",\n  \"unreadable\": {\"count\": " + std::to_string(log.unreadableLines.size()) +
         ", \"lines\": [";
  for (std::size_t i = 0; i < log.unreadableLines.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(log.unreadableLines[i]);
  }
  out += "]}\n}\n";
  return out;
}

}  // namespace coursh
