// Reading the activity log back. Each line is taken apart the way the program wrote it: items
// joined directly or by print zones of 14 columns, the column counted as the writer counts it
// (bytes of 32 and above add one, modulo 256; a CR goes back to 0). A line that fits no record
// is named and skipped; the runs around it are read on.
#include "report/activity_log.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "logs/log_records.h"
#include "logs/trail.h"
#include "services/base/ascii.h"
#include "services/files/text_files.h"

namespace coursh {
namespace {

constexpr auto kZoneWidth = static_cast<std::uint8_t>(kPrintZoneWidth);
constexpr char kEndMark = 26;
constexpr std::size_t kTrailDumpEntries = kTrailSize;

// The word of a start line, which the zone of its item pads.
constexpr std::string_view kStartItem = kStartingLead.substr(0, kStartingLead.size() - 1);

// The kinds that the trail records; they tell a dump's two middle items apart when it is cut short.
constexpr std::string_view kTrailKinds[] = {"menu",  "sequence", "text",      "qamc",
                                            "music", "batch",    kReturnEntry};

bool isTrailKind(std::string_view word) {
  for (std::string_view kind : kTrailKinds) {
    if (word == kind) return true;
  }
  return false;
}

// `pattern` holds '9' where a digit stands; every other byte must match itself.
bool matchesPattern(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '9' ? !isAsciiDigit(text[i]) : text[i] != pattern[i]) return false;
  }
  return true;
}

bool isDate(std::string_view text) { return matchesPattern(text, "99-99-9999"); }
bool isTime(std::string_view text) { return matchesPattern(text, "99:99:99"); }

std::uint8_t advanceColumn(std::uint8_t column, char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte == '\r') return 0;
  if (byte >= 32) return static_cast<std::uint8_t>(column + 1);
  return column;
}

// Reads the items of one line from the left, following the writer's column.
class ItemReader {
 public:
  explicit ItemReader(std::string_view line) : line_(line) {}

  bool literal(std::string_view text) {
    if (line_.substr(pos_).substr(0, text.size()) != text) return false;
    skip(text.size());
    return true;
  }

  // An item written with the zone separator: it ends at the first place after which the blanks
  // of its zone follow; with `endAt`, the one whose blanks end exactly there.
  std::optional<std::string_view> zoneItem(std::optional<std::size_t> endAt = std::nullopt) {
    std::uint8_t column = column_;
    for (std::size_t end = pos_; end <= line_.size(); ++end) {
      if (end > pos_) column = advanceColumn(column, line_[end - 1]);
      std::size_t pad = kZoneWidth - column % kZoneWidth;
      if (endAt && end + pad != *endAt) continue;
      if (end + pad > line_.size() ||
          line_.substr(end, pad).find_first_not_of(' ') != std::string_view::npos) {
        continue;
      }
      std::string_view item = line_.substr(pos_, end - pos_);
      column_ = static_cast<std::uint8_t>(column + pad);
      pos_ = end + pad;
      return item;
    }
    return std::nullopt;
  }

  std::string_view rest() {
    std::string_view text = line_.substr(pos_);
    skip(text.size());
    return text;
  }

  void skip(std::size_t count) {
    for (std::size_t i = 0; i < count && pos_ < line_.size(); ++i) {
      column_ = advanceColumn(column_, line_[pos_++]);
    }
  }

  std::size_t position() const { return pos_; }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
  std::uint8_t column_ = 0;
};

// date zone time, to the end of the line.
std::optional<LogStamp> readStamp(ItemReader& reader) {
  std::optional<std::string_view> date = reader.zoneItem();
  if (!date || !isDate(*date)) return std::nullopt;
  std::string_view time = reader.rest();
  if (!isTime(time)) return std::nullopt;
  return LogStamp{std::string(*date), std::string(time)};
}

struct RawEntry {
  int line = 0;
  LogStamp stamp;
  std::string second;  // the file of a trail dump, the kind of a final dump
  std::string third;
  std::string extra;
};

// date zone time zone item zone item zone extra.
std::optional<RawEntry> readEntryLine(int number, std::string_view text) {
  ItemReader reader(text);
  std::optional<std::string_view> date = reader.zoneItem();
  if (!date || !isDate(*date)) return std::nullopt;
  std::optional<std::string_view> time = reader.zoneItem();
  if (!time || !isTime(*time)) return std::nullopt;
  std::optional<std::string_view> second = reader.zoneItem();
  if (!second) return std::nullopt;
  std::optional<std::string_view> third = reader.zoneItem();
  if (!third) return std::nullopt;
  return RawEntry{number,
                  {std::string(*date), std::string(*time)},
                  std::string(*second),
                  std::string(*third),
                  std::string(reader.rest())};
}

EntryEvent eventOf(const Action& action) {
  if (action.kind == kReturnEntry || action.file == kReturnEntry) return EntryEvent::Return;
  if (action.file == kQuestionEndEntry) return EntryEvent::QuestionEnd;
  return EntryEvent::Open;
}

class LogReader {
 public:
  void readLine(int number, std::string_view text) {
    bool awaitingStartAction = std::exchange(awaitingStartAction_, false);
    if (text.empty()) return;
    if (text == kBeginDump) {
      if (dumpOpen_) closeDump(false);
      dumpOpen_ = true;
      dumpLine_ = number;
      return;
    }
    if (text == kEndDump) {
      if (dumpOpen_) {
        closeDump(true);
      } else {
        unreadable(number);
      }
      return;
    }
    if (text == std::string(static_cast<std::size_t>(kDumpRuleLength), '-')) {
      if (!dumpOpen_) unreadable(number);
      return;
    }
    if (dumpOpen_) {
      if (std::optional<RawEntry> entry = readEntryLine(number, text)) {
        dumpEntries_.push_back(std::move(*entry));
        return;
      }
    }
    if (readStartLine(number, text, 0)) return;
    if (readVisit(number, text) || readAnswer(number, text)) return;
    if (awaitingStartAction && readStartAction(text)) return;
    // A start line written after a line that an earlier run left unfinished (a full disk, a
    // killed process): the start is there, the line before it is not.
    std::size_t glued = text.rfind(kStartingLead);
    if (glued != std::string_view::npos && glued > 0) readStartLine(number, text, glued);
    unreadable(number);
  }

  ActivityLog finish() {
    if (dumpOpen_) closeDump(false);
    return std::move(log_);
  }

 private:
  LoggedRun& currentRun() {
    if (log_.runs.empty()) log_.runs.emplace_back();
    return log_.runs.back();
  }

  void unreadable(int number) { log_.unreadableLines.push_back(number); }

  // "starting " zone date zone time.
  bool readStartLine(int number, std::string_view text, std::size_t from) {
    ItemReader reader(text.substr(from));
    std::optional<std::string_view> word = reader.zoneItem();
    if (!word || *word != kStartItem) return false;
    std::optional<LogStamp> stamp = readStamp(reader);
    if (!stamp) return false;
    if (dumpOpen_) closeDump(false);
    LoggedRun run;
    run.line = number;
    run.start = std::move(*stamp);
    log_.runs.push_back(std::move(run));
    awaitingStartAction_ = true;
    return true;
  }

  // kind zone file zone extra.
  bool readStartAction(std::string_view text) {
    ItemReader reader(text);
    std::optional<std::string_view> kind = reader.zoneItem();
    if (!kind) return false;
    std::optional<std::string_view> file = reader.zoneItem();
    if (!file) return false;
    LoggedRun& run = currentRun();
    run.hasStartAction = true;
    run.startAction = {std::string(*kind), std::string(*file), std::string(reader.rest())};
    return true;
  }

  bool readVisit(int number, std::string_view text) {
    LoggedVisit visit;
    visit.line = number;
    ItemReader reader(text);
    if (reader.literal(kShelloutLead)) {
      visit.kind = VisitKind::Shellout;
    } else if (reader.literal(kShelloutReturnLead)) {
      visit.kind = VisitKind::ShelloutReturn;
    } else if (reader.literal(kExternalLead) || reader.literal(kExternalReturnLead)) {
      visit.kind =
          text.starts_with(kExternalLead) ? VisitKind::External : VisitKind::ExternalReturn;
      // The command is lower case, so the last " AT " is the one before the date.
      std::size_t at = text.rfind(kCommandStampJoin);
      if (at == std::string_view::npos || at < reader.position()) return false;
      visit.command = std::string(text.substr(reader.position(), at - reader.position()));
      reader.skip(at + kCommandStampJoin.size() - reader.position());
    } else {
      return false;
    }
    std::optional<LogStamp> stamp = readStamp(reader);
    if (!stamp) return false;
    visit.stamp = std::move(*stamp);
    currentRun().visits.push_back(std::move(visit));
    return true;
  }

  // questionFile zone "ANSWER SELECTED = " letter.
  bool readAnswer(int number, std::string_view text) {
    std::size_t at = text.rfind(kAnswerSelected);
    if (at == std::string_view::npos || at + kAnswerSelected.size() + 1 != text.size())
      return false;
    ItemReader reader(text);
    std::optional<std::string_view> file = reader.zoneItem(at);
    if (!file) return false;
    currentRun().answers.push_back(
        {number, std::string(*file), std::string(text.substr(at + kAnswerSelected.size()))});
    return true;
  }

  // A complete dump of 32 entries is a trail dump (file before kind); one of fewer is the final
  // dump (kind before file). A dump cut short is told by where the kinds stand.
  bool kindFirst(bool complete) const {
    if (complete && dumpEntries_.size() < kTrailDumpEntries) return true;
    if (complete && dumpEntries_.size() == kTrailDumpEntries) return false;
    int score = 0;
    for (const RawEntry& entry : dumpEntries_) {
      if (isTrailKind(entry.second) && !isTrailKind(entry.third)) ++score;
      if (isTrailKind(entry.third) && !isTrailKind(entry.second)) --score;
    }
    return score > 0;
  }

  void closeDump(bool complete) {
    LoggedDump dump;
    dump.line = dumpLine_;
    dump.complete = complete;
    dump.final = kindFirst(complete);
    for (RawEntry& raw : dumpEntries_) {
      LoggedEntry entry;
      entry.line = raw.line;
      entry.stamp = std::move(raw.stamp);
      entry.action.kind = std::move(dump.final ? raw.second : raw.third);
      entry.action.file = std::move(dump.final ? raw.third : raw.second);
      entry.action.extra = std::move(raw.extra);
      entry.event = eventOf(entry.action);
      dump.entries.push_back(std::move(entry));
    }
    dumpEntries_.clear();
    dumpOpen_ = false;
    LoggedRun& run = currentRun();
    run.dumps.push_back(std::move(dump));
    if (run.dumps.back().final && complete) endRun(run);
  }

  // The entry recorded on quitting is the last one before the final dump ends: in the final dump,
  // or, when that one is empty, the last of the trail dump that the same entry filled.
  void endRun(LoggedRun& run) {
    run.ended = true;
    run.endLine = run.dumps.back().line;
    for (auto dump = run.dumps.rbegin(); dump != run.dumps.rend(); ++dump) {
      if (dump->entries.empty()) continue;
      LoggedEntry& quit = dump->entries.back();
      quit.event = EntryEvent::Quit;
      run.end = quit.stamp;
      run.endLine = quit.line;
      return;
    }
  }

  ActivityLog log_;
  bool awaitingStartAction_ = false;
  bool dumpOpen_ = false;
  int dumpLine_ = 0;
  std::vector<RawEntry> dumpEntries_;
};

}  // namespace

ActivityLog readActivityLog(std::string_view bytes) {
  while (!bytes.empty() && bytes.back() == kEndMark) bytes.remove_suffix(1);
  bool crlf = bytes.find("\r\n") != std::string_view::npos;
  std::string_view lineEnd = crlf ? "\r\n" : "\n";
  LogReader reader;
  int number = 0;
  while (!bytes.empty()) {
    std::size_t end = bytes.find(lineEnd);
    reader.readLine(++number, bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + lineEnd.size());
  }
  return reader.finish();
}

}  // namespace coursh
