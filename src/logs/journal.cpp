// The journal's records, each on a line of its own and each field led by its length, so that any
// bytes of a file name pass: first "L", the device, inode and real path of the log it belongs to,
// and "G", the journal's generation; then "E", the generation and the five fields of a trail
// entry; "P", the generation, the offset in the log and the bytes of a dump about to be written
// there. The entries after the last "P" wait for their dump. A record torn by a kill is stepped
// past, and so is one of another generation: a kept journal's opening is written over in place
// at a new generation, so what an older run left behind it is never read as this run's. What is
// recovered must have a form the program writes. (A journal with no "G" is of an older coursh,
// its records untagged.)
#include "logs/journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logs/log_place.h"
#include "logs/log_records.h"
#include "program/program_state.h"
#include "services/files/journal_file.h"
#include "services/files/state_files.h"

namespace coursh {
namespace {

constexpr std::string_view kJournalFolder = "journal";
// The lead of a journal's name while it is made (createJournal).
constexpr std::string_view kNewJournalLead = ".new-";
constexpr char kLogRecord = 'L';
constexpr char kEntryRecord = 'E';
constexpr char kDumpRecord = 'P';
constexpr char kGenerationRecord = 'G';

// The log a journal belongs to: a journal is recovered into that file and no other.
struct LogIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string path;
  bool operator==(const LogIdentity&) const = default;
};

struct PendingDump {
  off_t at = 0;
  std::string bytes;
};

struct JournalContents {
  std::optional<LogIdentity> log;
  // The generation its opening names, when it names one; and where the opening ends.
  std::optional<std::uint64_t> generation;
  std::size_t openingEnd = 0;
  std::vector<TrailEntry> waiting;
  std::optional<PendingDump> pending;
  // Where the last whole record ends: what follows it is torn.
  std::size_t wholeUpTo = 0;
};

void appendField(std::string& record, std::string_view field) {
  record += std::to_string(field.size());
  record += ':';
  record += field;
}

std::string logRecord(const LogIdentity& log) {
  std::string record(1, kLogRecord);
  record += std::to_string(log.device);
  record += ' ';
  record += std::to_string(log.inode);
  record += ' ';
  appendField(record, log.path);
  return record + "\n";
}

// A record's kind and the generation it belongs to (none in a journal of an older coursh).
std::string taggedRecord(char kind, std::optional<std::uint64_t> generation) {
  std::string record(1, kind);
  if (!generation) return record;
  record += std::to_string(*generation);
  record += ' ';
  return record;
}

std::string generationRecord(std::uint64_t generation) {
  return std::string(1, kGenerationRecord) + std::to_string(generation) + "\n";
}

std::string entryRecord(const TrailEntry& entry, std::optional<std::uint64_t> generation) {
  std::string record = taggedRecord(kEntryRecord, generation);
  for (const std::string* field :
       {&entry.date, &entry.time, &entry.kind, &entry.file, &entry.extra}) {
    appendField(record, *field);
  }
  return record + "\n";
}

std::string dumpRecord(off_t at, std::string_view bytes, std::optional<std::uint64_t> generation) {
  std::string record = taggedRecord(kDumpRecord, generation);
  record += std::to_string(at);
  record += ' ';
  appendField(record, bytes);
  return record + "\n";
}

// Reads the records of a journal, one after another. A record that is not whole (a kill in the
// middle of its write) is stepped past to the next whole record; a journal whose first record
// does not name its log has no log.
class JournalReader {
 public:
  explicit JournalReader(std::string_view bytes) : bytes_(bytes) {}

  JournalContents contents() {
    JournalContents read;
    std::size_t start = 0;
    while (start < bytes_.size()) {
      at_ = start;
      if (record(read, start == 0)) {
        read.wholeUpTo = at_;
        if (read.openingEnd == 0 || bytes_[start] == kGenerationRecord) read.openingEnd = at_;
        start = at_;
        continue;
      }
      // A record cut short by a kill: the next whole one may begin anywhere after its start.
      start = nextRecordAfter(start);
    }
    return read;
  }

 private:
  // Where the first whole entry or dump record after `start` begins; the end when none does.
  std::size_t nextRecordAfter(std::size_t start) {
    JournalContents ignored;
    for (std::size_t next = start + 1; next < bytes_.size(); ++next) {
      if (bytes_[next] != kEntryRecord && bytes_[next] != kDumpRecord) continue;
      at_ = next;
      if (record(ignored, false)) return next;
    }
    return bytes_.size();
  }
  // One record at at_, taken into `read` when it is whole and of the journal's generation.
  bool record(JournalContents& read, bool first) {
    const char kind = bytes_[at_++];
    if (first != (kind == kLogRecord)) return false;
    if (kind == kGenerationRecord) {
      // Only right after the opening record.
      if (read.openingEnd != at_ - 1 || generation_) return false;
      std::optional<std::size_t> generation = number('\n');
      if (!generation) return false;
      generation_ = *generation;
      read.generation = generation_;
      return true;
    }
    if ((kind == kEntryRecord || kind == kDumpRecord) && generation_) {
      std::optional<std::size_t> generation = number(' ');
      if (generation != generation_) return false;
    }
    if (kind == kLogRecord) {
      LogIdentity log;
      std::optional<std::size_t> device = number(' ');
      std::optional<std::size_t> inode = device ? number(' ') : std::nullopt;
      if (!inode || !readField(log.path) || !lineEnd()) return false;
      log.device = *device;
      log.inode = *inode;
      read.log = std::move(log);
      return true;
    }
    if (kind == kEntryRecord) {
      TrailEntry entry;
      for (std::string* field :
           {&entry.date, &entry.time, &entry.kind, &entry.file, &entry.extra}) {
        if (!readField(*field)) return false;
      }
      if (!lineEnd()) return false;
      read.waiting.push_back(std::move(entry));
      return true;
    }
    if (kind == kDumpRecord) {
      PendingDump dump;
      std::optional<std::size_t> at = number(' ');
      if (!at || !readField(dump.bytes) || !lineEnd()) return false;
      dump.at = static_cast<off_t>(*at);
      read.pending = std::move(dump);
      read.waiting.clear();
      return true;
    }
    return false;
  }
  // Digits up to `end`, which is taken too.
  std::optional<std::size_t> number(char end) {
    std::size_t value = 0;
    const char* first = bytes_.data() + at_;
    const char* last = bytes_.data() + bytes_.size();
    auto [next, error] = std::from_chars(first, last, value);
    if (error != std::errc() || next == last || *next != end) return std::nullopt;
    at_ += static_cast<std::size_t>(next - first) + 1;
    return value;
  }
  bool readField(std::string& field) {
    std::optional<std::size_t> size = number(':');
    if (!size || *size > bytes_.size() - at_) return false;
    field = bytes_.substr(at_, *size);
    at_ += *size;
    return true;
  }
  bool lineEnd() { return at_ < bytes_.size() && bytes_[at_++] == '\n'; }

  std::string_view bytes_;
  std::size_t at_ = 0;
  std::optional<std::uint64_t> generation_;
};

// True when `text` has the digits of `shape` where it has "9" and its other bytes as they are:
// "99-99-9999" for a date, "99:99:99" for a time, as the clock gives them.
bool hasShape(std::string_view text, std::string_view shape) {
  if (text.size() < shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

constexpr std::string_view kDateShape = "99-99-9999";
constexpr std::string_view kTimeShape = "99:99:99";
constexpr std::string_view kLineEnd = "\r\n";

// A trail entry as the program records one: the clock's date and time, and no field that would
// end a line of the log (the course's lines are split at their line ends).
bool isRecordedEntry(const TrailEntry& entry) {
  if (entry.date.size() != kDateShape.size() || !hasShape(entry.date, kDateShape)) return false;
  if (entry.time.size() != kTimeShape.size() || !hasShape(entry.time, kTimeShape)) return false;
  const std::array<const std::string*, 3> fields = {&entry.kind, &entry.file, &entry.extra};
  return std::none_of(fields.begin(), fields.end(), [](const std::string* field) {
    return field->find(kLineEnd) != std::string::npos;
  });
}

// A dump as the program writes one: its first and last lines, and between them a rule before
// each entry, each entry beginning with its date and time in their zones.
bool isWrittenDump(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find(kLineEnd);
    if (end == std::string_view::npos) return false;
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + kLineEnd.size());
  }
  if (lines.size() < 2 || lines.size() % 2 != 0) return false;
  if (lines.front() != kBeginDump || lines.back() != kEndDump) return false;
  const std::string rule(kDumpRuleLength, '-');
  const std::string stampShape =
      std::string(kDateShape) + "    " + std::string(kTimeShape) + "      ";
  for (std::size_t i = 1; i + 1 < lines.size(); i += 2) {
    if (lines[i] != rule || !hasShape(lines[i + 1], stampShape)) return false;
  }
  return true;
}

// "HASH-": the beginning of the names of every journal of the activity log at `log`.
std::string journalPrefix(const std::string& log) {
  std::array<char, 16> hash{};
  std::snprintf(hash.data(), hash.size(), "%08x-", static_cast<unsigned>(fnv1a32(log)));
  return hash.data();
}

bool isJournalName(std::string_view name, std::string_view prefix) {
  std::string_view pid = name.substr(prefix.size());
  return !pid.empty() && pid.find_first_not_of("0123456789") == std::string_view::npos;
}

// The activity log in use, as a journal names it.
LogIdentity logInUse(Program& program) {
  const auto [device, inode] = program.files.fileOf(kActivityLogChannel);
  return {static_cast<std::uint64_t>(device), static_cast<std::uint64_t>(inode),
          realPathOf(program.state.activityLogPath)};
}

// A journal taken from a run that is gone, closed when this ends.
class TakenJournal {
 public:
  TakenJournal(const OpenDirectory& folder, std::string name)
      : folder_(folder), name_(std::move(name)), fd_(takeJournal(folder, name_)) {}
  ~TakenJournal() {
    if (fd_ >= 0) ::close(fd_);
  }
  TakenJournal(const TakenJournal&) = delete;
  TakenJournal& operator=(const TakenJournal&) = delete;
  int fd() const { return fd_; }
  // Its records are in the log: it goes, before its lock is let go.
  void remove() const { removeJournal(folder_, name_); }

 private:
  const OpenDirectory& folder_;
  std::string name_;
  int fd_;
};

// The waiting entries written as the killed run would have written them on its way out: a final
// dump with the last entry again; a full trail as the trail dump that was due.
void writeWaiting(Program& program, const std::vector<TrailEntry>& waiting) {
  ProgramState& state = program.state;
  const int count = static_cast<int>(std::min<std::size_t>(waiting.size(), kTrailSize));
  for (int i = 1; i <= count; ++i) state.trail[i] = waiting[static_cast<std::size_t>(i - 1)];
  if (count == kTrailSize) {
    writeTrailDump(program, count);
  } else {
    state.trail[count + 1] = state.trail[count];
    writeFinalDump(program, count + 1);
  }
  state.trail = {};
}

enum class Recovery {
  // Nothing of it waits any more: what it held is in the log, or it held nothing.
  kNothingWaits,
  // It is kept: it belongs to another log, or what it holds could not go in yet.
  kKept,
};

// The journal open at `fd`, locked, when it names the log in use: its records into the log. A
// journal of another log, or of this path's log before it was replaced, is kept for its own log.
// Each dump goes in only once the journal holds, whole, where it goes: a journal that cannot
// take that keeps its entries for a later run, which finds none of them in the log. `contents`
// is what was read of it.
Recovery recoverJournal(Program& program, int fd, const LogIdentity& log,
                        JournalContents& contents) {
  std::optional<std::string> bytes = readJournal(fd);
  if (!bytes) return Recovery::kKept;
  contents = JournalReader(*bytes).contents();
  const bool waits = contents.pending || !contents.waiting.empty();
  if (contents.log != log) return waits ? Recovery::kKept : Recovery::kNothingWaits;
  if (!waits) return Recovery::kNothingWaits;
  // A torn record at the end is cut away, so that what is told next follows whole records.
  if (contents.wholeUpTo < bytes->size() &&
      !cutJournal(fd, static_cast<off_t>(contents.wholeUpTo))) {
    return Recovery::kKept;
  }
  bool refused = false;
  const std::optional<std::uint64_t> generation = contents.generation;
  const WriteAhead ahead = [fd, &refused, generation](off_t at, std::string_view dump) {
    if (appendJournalDurably(fd, dumpRecord(at, dump, generation))) return true;
    refused = true;
    return false;
  };
  TextFiles& files = program.files;
  if (contents.pending && isWrittenDump(contents.pending->bytes) &&
      !files.completeRecord(kActivityLogChannel, contents.pending->at, contents.pending->bytes,
                            ahead)) {
    return Recovery::kKept;
  }
  std::vector<TrailEntry> waiting;
  std::copy_if(contents.waiting.begin(), contents.waiting.end(), std::back_inserter(waiting),
               isRecordedEntry);
  if (!waiting.empty()) {
    files.setWriteAhead(kActivityLogChannel, ahead);
    try {
      writeWaiting(program, waiting);
    } catch (...) {
      files.setWriteAhead(kActivityLogChannel, {});
      throw;
    }
    files.setWriteAhead(kActivityLogChannel, {});
  }
  return refused ? Recovery::kKept : Recovery::kNothingWaits;
}

// The run's journal `name` left by a run that is gone: recovered, then removed, before its lock
// is let go.
void recoverLeftJournal(Program& program, const OpenDirectory& folder, const std::string& name,
                        const LogIdentity& log) {
  TakenJournal journal(folder, name);
  if (journal.fd() < 0) return;
  JournalContents contents;
  if (recoverJournal(program, journal.fd(), log, contents) == Recovery::kNothingWaits) {
    journal.remove();
  }
}

void closeJournalFiles(ProgramState& state) noexcept {
  ::close(state.journalFd);
  ::close(state.journalFolderFd);
  state.journalFd = -1;
  state.journalFolderFd = -1;
}

// This run's journal is no longer kept: what it held is either in the log or lost with it.
void dropJournal(ProgramState& state) noexcept {
  if (state.journalFd < 0) return;
  ::unlinkat(state.journalFolderFd, state.journalName.c_str(), 0);
  closeJournalFiles(state);
}

// After a dump: the journal back to its opening, or no longer kept when that cannot be done. A
// run's own journal goes after the final dump, not emptied first: should the run die before it
// has gone, the next run finds that dump in the log already and adds nothing; a kept journal is
// emptied and stays, the same when it dies in between.
void emptyJournal(ProgramState& state, DumpKind kind) noexcept {
  if (kind == DumpKind::kFinal && !state.journalKept) {
    dropJournal(state);
    return;
  }
  if (!cutJournal(state.journalFd, state.journalOpening)) dropJournal(state);
}

// Tells this run's journal where a dump goes before it is written. A journal that cannot take it
// stops being kept, rather than later telling of a dump it never knew went in; the dump goes in.
WriteAhead aheadOfThisRun(ProgramState& state) {
  return [&state](off_t at, std::string_view bytes) {
    if (!appendJournalDurably(state.journalFd, dumpRecord(at, bytes, state.journalGeneration))) {
      dropJournal(state);
    }
    return true;
  };
}

// The learner's kept journal of the log, when no other run holds it: what a killed run left in
// it goes into the log, and it opens at a new generation when anything followed its opening (or
// it named another log that nothing waits for); this run then keeps its entries in it. False
// when it is held, or kept for another log: the run makes its own journal.
bool takeKeptJournal(Program& program, const OpenDirectory& folder, const std::string& name,
                     const LogIdentity& log) {
  ProgramState& state = program.state;
  const int fd = openKeptJournal(folder, name);
  if (fd < 0) return false;
  JournalContents contents;
  const off_t size = journalSize(fd);
  if (recoverJournal(program, fd, log, contents) == Recovery::kKept) {
    ::close(fd);
    return false;
  }
  std::uint64_t generation = contents.generation.value_or(0);
  std::string opening = logRecord(log) + generationRecord(generation);
  const off_t openingNow = static_cast<off_t>(contents.openingEnd);
  // The usual start: the journal holds its opening alone, for this log, and is used as it is.
  if (contents.log != log || !contents.generation || size != openingNow ||
      journalSize(fd) != openingNow) {
    opening = logRecord(log) + generationRecord(++generation);
    if (!rewriteJournalOpening(fd, openingNow, opening)) {
      ::close(fd);
      return false;
    }
  }
  state.journalFd = fd;
  state.journalName = name;
  state.journalOpening = static_cast<off_t>(opening.size());
  state.journalGeneration = generation;
  state.journalKept = true;
  return true;
}

}  // namespace

void openJournal(Program& program) {
  ProgramState& state = program.state;
  if (state.stateRoot.empty() || state.activityLogPath.empty()) return;
  OpenDirectory folder = openStateFolder(state, kJournalFolder);
  if (!folder.isOpen()) return;
  const LogIdentity log = logInUse(program);
  const std::string prefix = journalPrefix(log.path);
  const std::string unfinishedPrefix = std::string(kNewJournalLead) + prefix;
  const std::vector<std::string> names = journalNames(folder, {prefix, unfinishedPrefix});
  // The runs' own journals that killed runs left.
  for (const std::string& name : names) {
    if (name.starts_with(prefix) && isJournalName(name, prefix)) {
      recoverLeftJournal(program, folder, name, log);
    }
  }
  // A journal being made when its run was killed, under its other name and never used.
  for (const std::string& name : names) {
    if (!name.starts_with(unfinishedPrefix)) continue;
    TakenJournal unfinished(folder, name);
    if (unfinished.fd() >= 0) unfinished.remove();
  }
  const std::string kept = prefix.substr(0, prefix.size() - 1);
  if (!takeKeptJournal(program, folder, kept, log)) {
    // Another run of this learner on this log holds it: a journal of this run's own meanwhile.
    constexpr std::uint64_t kFirstGeneration = 1;
    const std::string opening = logRecord(log) + generationRecord(kFirstGeneration);
    state.journalName = prefix + std::to_string(::getpid());
    state.journalFd = createJournal(folder, state.journalName, opening);
    if (state.journalFd < 0) return;
    state.journalOpening = static_cast<off_t>(opening.size());
    state.journalGeneration = kFirstGeneration;
    state.journalKept = false;
  }
  state.journalFolderFd = ::dup(folder.fd());
  if (state.journalFolderFd < 0) {
    if (!state.journalKept) removeJournal(folder, state.journalName);
    ::close(state.journalFd);
    state.journalFd = -1;
  }
}

void journalEntry(Program& program, const TrailEntry& entry) {
  ProgramState& state = program.state;
  if (state.journalFd < 0) return;
  if (!appendJournal(state.journalFd, entryRecord(entry, state.journalGeneration))) {
    dropJournal(state);
  }
}

void beginJournaledDump(Program& program) {
  ProgramState& state = program.state;
  if (state.journalFd < 0 || !program.files.isOpen(kActivityLogChannel)) return;
  program.files.setWriteAhead(kActivityLogChannel, aheadOfThisRun(state));
}

void endJournaledDump(Program& program, DumpKind kind, bool written) {
  ProgramState& state = program.state;
  if (program.files.isOpen(kActivityLogChannel)) {
    program.files.setWriteAhead(kActivityLogChannel, {});
  }
  // A dump that did not go in stays told in the journal: the next run finishes it.
  if (!written || state.journalFd < 0) return;
  emptyJournal(state, kind);
}

void closeJournal(Program& program) noexcept {
  ProgramState& state = program.state;
  if (state.journalFd < 0) return;
  // A run's own journal goes when nothing of it waits; the kept one stays, emptied or not.
  if (!state.journalKept && journalSize(state.journalFd) == state.journalOpening) {
    dropJournal(state);
    return;
  }
  closeJournalFiles(state);
}

}  // namespace coursh
