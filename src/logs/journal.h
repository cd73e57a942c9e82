// The journal of the trail entries that wait for their dump: each entry also goes, as it is
// recorded, to a file of the learner's own ($XDG_STATE_HOME/coursh/journal/HASH-PID, HASH the
// FNV-1a hash of the activity log's real path), held under its lock while the run lives; the
// journal names its log inside itself (device, inode, real path). A run killed outright leaves
// it, and the next run on that very log writes its entries as the dump the killed run would have
// written, so the log's bytes are those of a run that ended normally.
#pragma once

namespace coursh {

struct Program;
struct TrailEntry;

// With the activity log open and before the run's own start records: every journal of that log
// whose run is gone is written into it and removed; then this run's journal is made. Without a
// state directory of the learner's own, no journal is kept and none is taken.
void openJournal(Program& program);

// A trail entry has been recorded.
void journalEntry(Program& program, const TrailEntry& entry);

enum class DumpKind { kTrail, kFinal };

// Writes a dump of the trail through `write`: the journal learns first, whole and on the disk,
// where the dump goes, so the next run can tell whether it went in, and once it has, is emptied
// to its opening record (a trail dump) or removed (the final dump, after which nothing is left
// to keep).
template <typename Write>
void writeJournaledDump(Program& program, DumpKind kind, Write write);

// At the end of the run: the journal is removed when nothing of it waits any more, and kept for
// the next run otherwise (a final dump the disk would not take). Never raises.
void closeJournal(Program& program) noexcept;

// The write-ahead of the activity log's channel for the dumps, and its end.
void beginJournaledDump(Program& program);
void endJournaledDump(Program& program, DumpKind kind, bool written);

template <typename Write>
void writeJournaledDump(Program& program, DumpKind kind, Write write) {
  beginJournaledDump(program);
  try {
    write();
  } catch (...) {
    endJournaledDump(program, kind, false);
    throw;
  }
  endJournaledDump(program, kind, true);
}

}  // namespace coursh
