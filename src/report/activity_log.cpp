// Reading the activity log back, line by line. Each line is taken apart the way the program wrote
// it (log_items.h). A line that fits no record is counted in its run and skipped; the runs around
// it are read on.
#include "report/activity_log.h"

#include <array>
#include <optional>
#include <utility>

#include "course/action.h"
#include "log_format/log_format.h"

namespace coursh {
namespace {

constexpr std::size_t kTrailDumpEntries = kTrailSize;

// The word of a start line, which the zone of its item pads.
constexpr std::string_view kStartItem = kStartingLead.substr(0, kStartingLead.size() - 1);

// The kinds that the trail records; they tell a dump's two middle items apart when it is cut short.
constexpr std::string_view kTrailKinds[] = {kindText(ActionKind::Menu),
                                            kindText(ActionKind::Sequence),
                                            kindText(ActionKind::Text),
                                            kindText(ActionKind::Question),
                                            kindText(ActionKind::Music),
                                            kindText(ActionKind::Batch),
                                            kReturnEntry};

bool isTrailKind(std::string_view word) {
  for (std::string_view kind : kTrailKinds) {
    if (word == kind) return true;
  }
  return false;
}

// Half the lines of a dump are its rules: one comparison each.
constexpr auto kDumpRule = [] {
  std::array<char, kDumpRuleLength> rule{};
  rule.fill('-');
  return rule;
}();

bool isDumpRule(std::string_view text) {
  return text == std::string_view(kDumpRule.data(), kDumpRule.size());
}

EntryEvent eventOf(const Action& action) {
  if (action.kind == kReturnEntry || action.file == kReturnEntry) return EntryEvent::Return;
  if (action.file == kQuestionEndEntry) return EntryEvent::QuestionEnd;
  return EntryEvent::Open;
}

}  // namespace

void ActivityLogReader::readLine(LineNumber number, std::string_view text) {
  bool awaitingStartAction = std::exchange(awaitingStartAction_, false);
  if (text.empty()) return;
  if (text == kBeginDump) {
    if (dumpOpen_) closeDump(false);
    currentRun();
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
  if (isDumpRule(text)) {
    if (!dumpOpen_) unreadable(number);
    return;
  }
  if (dumpOpen_ && readEntry(number, text)) return;
  if (readStartLine(number, text)) return;
  if (readVisit(number, text) || readAnswer(number, text)) return;
  if (awaitingStartAction && readStartAction(text)) return;
  unreadable(number);
  // A start line written after a line that an earlier run left unfinished (a full disk, a
  // killed process): the start is there, the line before it is not.
  std::size_t glued = text.rfind(kStartingLead);
  if (glued != std::string_view::npos && glued > 0) readStartLine(number, text.substr(glued));
}

void ActivityLogReader::finish() {
  if (dumpOpen_) closeDump(false);
  handOn();
}

LoggedRun& ActivityLogReader::currentRun() {
  runOpen_ = true;
  return run_;
}

// The next run is read into the room of the last one, so that a log of many runs grows its
// lists once.
void ActivityLogReader::handOn() {
  if (runOpen_) takeRun_(run_);
  std::vector<LoggedRecord> records = std::move(run_.records);
  std::vector<LoggedDump> dumps = std::move(run_.dumps);
  records.clear();
  dumps.clear();
  run_ = LoggedRun{};
  run_.records = std::move(records);
  run_.dumps = std::move(dumps);
  runOpen_ = false;
}

void ActivityLogReader::unreadable(LineNumber number) {
  ++unreadable_;
  std::vector<LoggedRecord>& records = currentRun().records;
  if (!records.empty()) {
    auto* lines = std::get_if<UnreadableLines>(&records.back());
    if (lines != nullptr && lines->last + 1 == number) {
      lines->last = number;
      return;
    }
  }
  records.emplace_back(UnreadableLines{number, number});
}

// "starting " zone date zone time.
bool ActivityLogReader::readStartLine(LineNumber number, std::string_view text) {
  ItemReader reader(text);
  std::optional<std::string_view> word = reader.zoneItem();
  if (!word || *word != kStartItem) return false;
  std::optional<LogStamp> stamp = readStamp(reader);
  if (!stamp) return false;
  if (dumpOpen_) closeDump(false);
  handOn();
  run_.number = ++runs_;
  run_.line = number;
  run_.start = std::move(*stamp);
  runOpen_ = true;
  awaitingStartAction_ = true;
  return true;
}

// kind zone file zone extra.
bool ActivityLogReader::readStartAction(std::string_view text) {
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

// date zone time zone item zone item zone extra; which item is the kind is told when the dump
// closes.
bool ActivityLogReader::readEntry(LineNumber number, std::string_view text) {
  ItemReader reader(text);
  std::optional<std::string_view> date = reader.zoneItem();
  if (!date || !isLogDate(*date)) return false;
  std::optional<std::string_view> time = reader.zoneItem();
  if (!time || !isLogTime(*time)) return false;
  std::optional<std::string_view> second = reader.zoneItem();
  if (!second) return false;
  std::optional<std::string_view> third = reader.zoneItem();
  if (!third) return false;
  LoggedRun& run = currentRun();
  dumpEntries_.push_back(run.records.size());
  // Made in its place in the run: most records of a log are entries.
  auto& entry = std::get<LoggedEntry>(run.records.emplace_back(std::in_place_type<LoggedEntry>));
  entry.line = number;
  entry.dump = run.dumps.size();
  entry.stamp.date = *date;
  entry.stamp.time = *time;
  entry.action.kind = *second;
  entry.action.file = *third;
  entry.action.extra = reader.rest();
  return true;
}

bool ActivityLogReader::readVisit(LineNumber number, std::string_view text) {
  LoggedVisit visit;
  visit.line = number;
  ItemReader reader(text);
  if (reader.literal(kShelloutLead)) {
    visit.kind = VisitKind::Shellout;
  } else if (reader.literal(kShelloutReturnLead)) {
    visit.kind = VisitKind::ShelloutReturn;
  } else if (reader.literal(kExternalLead) || reader.literal(kExternalReturnLead)) {
    visit.kind = text.starts_with(kExternalLead) ? VisitKind::External : VisitKind::ExternalReturn;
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
  currentRun().records.emplace_back(std::move(visit));
  return true;
}

// questionFile zone "ANSWER SELECTED = " letter.
bool ActivityLogReader::readAnswer(LineNumber number, std::string_view text) {
  std::size_t at = text.rfind(kAnswerSelected);
  if (at == std::string_view::npos || at + kAnswerSelected.size() + 1 != text.size()) return false;
  ItemReader reader(text);
  std::optional<std::string_view> file = reader.zoneItem(at);
  if (!file) return false;
  currentRun().records.emplace_back(LoggedAnswer{
      number, std::string(*file), std::string(text.substr(at + kAnswerSelected.size()))});
  return true;
}

// A complete dump of 32 entries is a trail dump (file before kind); one of fewer is the final
// dump (kind before file). A dump cut short is told by where the kinds stand.
bool ActivityLogReader::kindFirst(bool complete) const {
  if (complete && dumpEntries_.size() < kTrailDumpEntries) return true;
  if (complete && dumpEntries_.size() == kTrailDumpEntries) return false;
  int score = 0;
  for (std::size_t index : dumpEntries_) {
    const Action& read = std::get<LoggedEntry>(run_.records[index]).action;
    if (isTrailKind(read.kind) && !isTrailKind(read.file)) ++score;
    if (isTrailKind(read.file) && !isTrailKind(read.kind)) --score;
  }
  return score > 0;
}

void ActivityLogReader::closeDump(bool complete) {
  LoggedRun& run = currentRun();
  LoggedDump dump{dumpLine_, kindFirst(complete), complete, dumpEntries_.size()};
  for (std::size_t index : dumpEntries_) {
    auto& entry = std::get<LoggedEntry>(run.records[index]);
    if (!dump.final) std::swap(entry.action.kind, entry.action.file);
    entry.event = eventOf(entry.action);
  }
  dumpEntries_.clear();
  dumpOpen_ = false;
  run.dumps.push_back(dump);
  if (dump.final && complete) endRun();
}

// The entry recorded on quitting is the last one before the final dump ends: in the final dump,
// or, when that one is empty, the last of the trail dump that the same entry filled. It repeats
// the entry before it with the time of quitting; the same time too is what a recovery writes.
void ActivityLogReader::endRun() {
  run_.ended = true;
  run_.endLine = run_.dumps.back().line;
  LoggedEntry* quit = nullptr;
  for (auto record = run_.records.rbegin(); record != run_.records.rend(); ++record) {
    auto* entry = std::get_if<LoggedEntry>(&*record);
    if (entry == nullptr) continue;
    if (quit != nullptr) {
      // A run whose every stamp is its start's (under a second, or a clock held still) cannot
      // tell its quit entry by the time: it is taken as quit.
      const auto sameTime = [](const LogStamp& a, const LogStamp& b) {
        return a.date == b.date && a.time == b.time;
      };
      run_.cutOff = sameTime(entry->stamp, quit->stamp) && entry->action == quit->action &&
                    !sameTime(quit->stamp, run_.start);
      return;
    }
    quit = entry;
    quit->event = EntryEvent::Quit;
    run_.end = quit->stamp;
    run_.endLine = quit->line;
  }
}

}  // namespace coursh
