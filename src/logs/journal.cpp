// The journal's records, each on a line of its own and each field led by its length, so that any
// bytes of a file name pass: "E" and the five fields of a trail entry; "P", the offset in the log
// and the bytes of a dump about to be written there. The entries after the last "P" wait for
// their dump; a record torn by the kill is the last one and is left out.
#include "logs/journal.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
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

constexpr std::string_view kJournalFolder = "/journal";
// The lead of a journal's name while it is made (createJournal).
constexpr std::string_view kNewJournalLead = ".new-";
constexpr char kEntryRecord = 'E';
constexpr char kDumpRecord = 'P';

struct PendingDump {
  off_t at = 0;
  std::string bytes;
};

struct JournalContents {
  std::vector<TrailEntry> waiting;
  std::optional<PendingDump> pending;
};

void appendField(std::string& record, std::string_view field) {
  record += std::to_string(field.size());
  record += ':';
  record += field;
}

std::string entryRecord(const TrailEntry& entry) {
  std::string record(1, kEntryRecord);
  for (const std::string* field :
       {&entry.date, &entry.time, &entry.kind, &entry.file, &entry.extra}) {
    appendField(record, *field);
  }
  return record + "\n";
}

std::string dumpRecord(off_t at, std::string_view bytes) {
  std::string record(1, kDumpRecord);
  record += std::to_string(at);
  record += ' ';
  appendField(record, bytes);
  return record + "\n";
}

// Reads the records of a journal, one after another, as far as they are whole.
class JournalReader {
 public:
  explicit JournalReader(std::string_view bytes) : bytes_(bytes) {}

  JournalContents contents() {
    JournalContents read;
    while (at_ < bytes_.size()) {
      const char kind = bytes_[at_++];
      if (kind == kEntryRecord) {
        TrailEntry entry;
        for (std::string* field :
             {&entry.date, &entry.time, &entry.kind, &entry.file, &entry.extra}) {
          if (!readField(*field)) return read;
        }
        if (!lineEnd()) return read;
        read.waiting.push_back(std::move(entry));
      } else if (kind == kDumpRecord) {
        PendingDump dump;
        std::optional<std::size_t> at = number(' ');
        if (!at || !readField(dump.bytes) || !lineEnd()) return read;
        dump.at = static_cast<off_t>(*at);
        read.pending = std::move(dump);
        read.waiting.clear();
      } else {
        return read;
      }
    }
    return read;
  }

 private:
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
};

std::string journalFolder(const ProgramState& state) {
  return state.stateRoot + std::string(kJournalFolder);
}

// "HASH-": the beginning of the names of every journal of the activity log in use.
std::string journalPrefix(const ProgramState& state) {
  std::array<char, 16> hash{};
  const std::string log = realPathOf(state.activityLogPath);
  std::snprintf(hash.data(), hash.size(), "%08x-", static_cast<unsigned>(fnv1a32(log)));
  return hash.data();
}

std::string inFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  path += '/';
  path += name;
  return path;
}

bool isJournalName(std::string_view name, std::string_view prefix) {
  std::string_view pid = name.substr(prefix.size());
  return !pid.empty() && pid.find_first_not_of("0123456789") == std::string_view::npos;
}

// A journal taken from a run that is gone, closed when this ends.
class TakenJournal {
 public:
  explicit TakenJournal(const std::string& path) : path_(path), fd_(takeJournal(path)) {}
  ~TakenJournal() {
    if (fd_ >= 0) ::close(fd_);
  }
  TakenJournal(const TakenJournal&) = delete;
  TakenJournal& operator=(const TakenJournal&) = delete;
  int fd() const { return fd_; }
  // Its records are in the log: it goes, before its lock is let go.
  void remove() const { ::unlink(path_.c_str()); }

 private:
  std::string path_;
  int fd_;
};

// Tells the journal `fd` where a dump goes before it is written. A journal that cannot take it
// stops being kept (`onFailure`), rather than later telling of a dump it never knew went in.
WriteAhead aheadInto(int fd, std::function<void()> onFailure) {
  return [fd, onFailure = std::move(onFailure)](off_t at, std::string_view bytes) {
    if (!appendJournal(fd, dumpRecord(at, bytes)) && onFailure) onFailure();
    return true;
  };
}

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

// The journal at `path`, when its run is gone, into the log; then it goes.
void recoverJournal(Program& program, const std::string& path) {
  TakenJournal journal(path);
  if (journal.fd() < 0) return;
  std::optional<std::string> bytes = readJournal(journal.fd());
  if (!bytes) return;
  JournalContents contents = JournalReader(*bytes).contents();
  TextFiles& files = program.files;
  const WriteAhead ahead = aheadInto(journal.fd(), {});
  if (contents.pending) {
    files.completeRecord(kActivityLogChannel, contents.pending->at, contents.pending->bytes, ahead);
  }
  if (!contents.waiting.empty()) {
    files.setWriteAhead(kActivityLogChannel, ahead);
    try {
      writeWaiting(program, contents.waiting);
    } catch (...) {
      files.setWriteAhead(kActivityLogChannel, {});
      throw;
    }
    files.setWriteAhead(kActivityLogChannel, {});
  }
  journal.remove();
}

// This run's journal is no longer kept: what it held is either in the log or lost with it.
void dropJournal(ProgramState& state) noexcept {
  if (state.journalFd < 0) return;
  ::unlink(state.journalPath.c_str());
  ::close(state.journalFd);
  state.journalFd = -1;
}

}  // namespace

void openJournal(Program& program) {
  ProgramState& state = program.state;
  if (state.stateRoot.empty() || state.activityLogPath.empty()) return;
  const std::string folder = journalFolder(state);
  if (!makeOwnDirectory(state.stateRoot) || !makeOwnDirectory(folder)) return;
  const std::string prefix = journalPrefix(state);
  const std::string unfinishedPrefix = std::string(kNewJournalLead) + prefix;
  const std::vector<std::string> names = journalNames(folder, {prefix, unfinishedPrefix});
  for (const std::string& name : names) {
    if (name.starts_with(prefix) && isJournalName(name, prefix)) {
      recoverJournal(program, inFolder(folder, name));
    }
  }
  // A journal being made when its run was killed, still empty and under its other name.
  for (const std::string& name : names) {
    if (!name.starts_with(unfinishedPrefix)) continue;
    TakenJournal unfinished(inFolder(folder, name));
    if (unfinished.fd() >= 0) unfinished.remove();
  }
  state.journalPath = folder + "/" + prefix + std::to_string(::getpid());
  state.journalFd = createJournal(state.journalPath);
}

void journalEntry(Program& program, const TrailEntry& entry) {
  ProgramState& state = program.state;
  if (state.journalFd < 0) return;
  if (!appendJournal(state.journalFd, entryRecord(entry))) dropJournal(state);
}

void beginJournaledDump(Program& program) {
  ProgramState& state = program.state;
  if (state.journalFd < 0 || !program.files.isOpen(kActivityLogChannel)) return;
  program.files.setWriteAhead(kActivityLogChannel,
                              aheadInto(state.journalFd, [&state] { dropJournal(state); }));
}

void endJournaledDump(Program& program, DumpKind kind, bool written) {
  ProgramState& state = program.state;
  if (program.files.isOpen(kActivityLogChannel)) {
    program.files.setWriteAhead(kActivityLogChannel, {});
  }
  // A dump that did not go in stays told in the journal: the next run finishes it.
  if (!written || state.journalFd < 0) return;
  // After the final dump the journal goes at once, not emptied first: should the run die before
  // it has gone, the next run finds that dump in the log already and adds nothing.
  if (kind == DumpKind::kFinal || !emptyJournal(state.journalFd)) dropJournal(state);
}

void closeJournal(Program& program) noexcept {
  ProgramState& state = program.state;
  if (state.journalFd < 0) return;
  if (isJournalEmpty(state.journalFd)) {
    dropJournal(state);
    return;
  }
  ::close(state.journalFd);
  state.journalFd = -1;
}

}  // namespace coursh
